#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace glimso {

// A command opened through a glimso: URL (from a script, a browser or the command line).
struct URLCommand {
    enum class Kind { capture, text, recapture, scroll };

    static constexpr int maxDelay = 60;

    Kind kind = Kind::capture;
    int delay = 0; // seconds before a capture, 0…60; always 0 for the other kinds

    static URLCommand capture(int delay = 0)
    {
        return {Kind::capture, delay < 0 ? 0 : (delay > maxDelay ? maxDelay : delay)};
    }
    static URLCommand text() { return {Kind::text, 0}; }
    static URLCommand recapture() { return {Kind::recapture, 0}; }
    static URLCommand scroll() { return {Kind::scroll, 0}; }

    // The command a URL names, or nothing for another scheme or an unknown word.
    static std::optional<URLCommand> parse(const QUrl& url);
    static std::optional<URLCommand> parse(const QString& text);

    // One line for dry runs: "capture delay=5", "text", "recapture", "scroll".
    QString describe() const;

    friend bool operator==(const URLCommand&, const URLCommand&) = default;
};

} // namespace glimso
