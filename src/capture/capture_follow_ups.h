#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace glimso {

// What a desktop notification tells of a finished capture.
struct CaptureNotice {
    enum class Kind {
        image, // a capture saved to a file, or only copied
        text,  // the recognised text of an area, copied
        step,  // the next step of a recording
    };
    Kind kind = Kind::image;
    QImage image;                // the capture; null for text
    std::optional<QString> file; // the saved file or the step; nothing when only copied
    std::optional<QString> copy; // with no saved file, the history copy that stands for it
    bool copied = false;         // on the clipboard
    QString text;                // the copied text
};

// Where a finished capture goes besides the save folder: the step recording under way,
// which takes it instead, the recent-captures history, the editor or the floating
// preview, and the support prompt's count. The application provides them; a session
// without them only saves.
class CaptureFollowUps {
public:
    virtual ~CaptureFollowUps() = default;

    // Whether a capture finishing now becomes the next step.
    virtual bool recordingSteps() const = 0;
    // Stores the capture (`png` is its encoded form) as the next step; the step file, or
    // nothing when it could not be written.
    virtual std::optional<QString> addStep(const QImage& image, const QByteArray& png) = 0;
    // Why the latest addStep wrote nothing, in words; empty when not known.
    virtual QString stepFailure() const { return {}; }
    // Keeps a saved capture in the history; `png` is its encoded form when the save made
    // one. The history file, or nothing.
    virtual std::optional<QString> addToHistory(const QImage& image, const QByteArray& png) = 0;
    // A PNG copy in the temporary folder, for the editor or preview of a capture that no
    // other file holds; nothing when it could not be written.
    virtual std::optional<QString> writeTemporaryCopy(const QImage& image, const QByteArray& png) = 0;
    virtual void openEditor(const QString& file) = 0;
    virtual void showPreview(const QImage& image, const QString& file) = 0;
    // Counts a saved capture for the support prompt; called once the session has ended.
    virtual void countCapture() = 0;
    // Tells the user of a finished capture, with the notification setting on.
    virtual void notify(const CaptureNotice& notice) { (void)notice; }
};

} // namespace glimso
