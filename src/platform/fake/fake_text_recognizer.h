#pragma once

#include "platform/text_recognizer.h"

#include <QSize>
#include <functional>
#include <mutex>

namespace glimso {

// A scripted recognizer for tests: it returns the lines it was given (or what a script
// makes of each image), or fails to start with a given message. Thread safe.
class FakeTextRecognizer : public TextRecognizer {
public:
    using Script = std::function<std::vector<RecognizedLine>(const QImage&)>;

    // Every recognition returns these lines.
    void setLines(std::vector<RecognizedLine> lines);
    // Every recognition returns what `script` makes of the image it is given (a tile, say).
    void setScript(Script script);
    // From now on the recognizer cannot run: every call fails with `message` (empty: it
    // runs again).
    void failToStart(QString message);
    void setConcurrency(int engines);

    Recognition recognize(const QImage& image, bool fast) override;
    void warmUp() override;
    QString unavailableReason() override;
    int concurrency() const override;

    struct Call {
        QSize size;
        bool fast = false;
    };
    std::vector<Call> calls() const;
    int warmUps() const;
    // The most recognitions that ran at the same time.
    int mostAtOnce() const;

private:
    mutable std::mutex m_mutex;
    std::vector<RecognizedLine> m_lines;
    Script m_script;
    QString m_failure;
    int m_concurrency = 1;
    std::vector<Call> m_calls;
    int m_warmUps = 0;
    int m_running = 0;
    int m_mostAtOnce = 0;
};

} // namespace glimso
