/*
 * Answers recognitions from stored lines or a script and records what was asked. One mutex guards
 * all the state, so the answers can change while recognitions run on other threads. A failure
 * message takes precedence over both sources, but the failed call is still recorded.
 */
#include "platform/fake/fake_text_recognizer.h"

namespace glimso {

void FakeTextRecognizer::setLines(std::vector<RecognizedLine> lines)
{
    std::lock_guard lock(m_mutex);
    m_lines = std::move(lines);
    // Drops any earlier script, because recognize() ignores the lines as long as one is set.
    m_script = nullptr;
}

void FakeTextRecognizer::setScript(Script script)
{
    std::lock_guard lock(m_mutex);
    m_script = std::move(script);
}

void FakeTextRecognizer::failToStart(QString message)
{
    std::lock_guard lock(m_mutex);
    m_failure = std::move(message);
}

void FakeTextRecognizer::setConcurrency(int engines)
{
    std::lock_guard lock(m_mutex);
    // Zero or a negative number still reports one engine.
    m_concurrency = std::max(1, engines);
}

Recognition FakeTextRecognizer::recognize(const QImage& image, bool fast)
{
    Script script;
    Recognition result;
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back({image.size(), fast});
        if (!m_failure.isEmpty()) {
            result.error = m_failure;
            return result;
        }
        script = m_script;
        if (!script) result.lines = m_lines;
        // The peak is kept: two overlapping calls raise it to 2, and it stays 2 after both end.
        m_mostAtOnce = std::max(m_mostAtOnce, ++m_running);
    }
    // Runs a copy of the script outside the lock, so that recognitions can overlap and the script
    // can call this object without a deadlock.
    if (script) result.lines = script(image);
    std::lock_guard lock(m_mutex);
    --m_running;
    return result;
}

void FakeTextRecognizer::warmUp()
{
    std::lock_guard lock(m_mutex);
    ++m_warmUps;
}

QString FakeTextRecognizer::unavailableReason()
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

int FakeTextRecognizer::concurrency() const
{
    std::lock_guard lock(m_mutex);
    return m_concurrency;
}

std::vector<FakeTextRecognizer::Call> FakeTextRecognizer::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

int FakeTextRecognizer::warmUps() const
{
    std::lock_guard lock(m_mutex);
    return m_warmUps;
}

int FakeTextRecognizer::mostAtOnce() const
{
    std::lock_guard lock(m_mutex);
    return m_mostAtOnce;
}

} // namespace glimso
