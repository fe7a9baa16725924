#pragma once

#include "capture/direct_capture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace glimso {

// `glimso capture [--screen N | --window | --region X,Y,W,H | --last] [--scroll] [--delay S]
// [-o FILE]`
// as a request, and the request and its outcome as they travel between the command and the
// running instance.

inline constexpr int kMaxCaptureDelaySeconds = 60;

// The request the arguments (without "capture") ask for; nothing, with `error` saying why,
// when they are refused. No target means the whole first screen. A relative FILE is taken
// against the current folder; its extension (ImageEncoders::formatForPath) picks the format.
std::optional<DirectCapture> parseCaptureArguments(const QStringList& args, QString* error);

// "X,Y,W,H" as four finite numbers, for the options that take a rectangle.
std::optional<std::array<double, 4>> parseRectNumbers(const QString& text);

// One line of compact JSON, without the newline, and back. Reading checks what parsing the
// arguments checks, since the bytes come from another process.
QByteArray captureToJson(const DirectCapture& request);
std::optional<DirectCapture> captureFromJson(const QByteArray& json);

QByteArray outcomeToJson(const DirectCaptureOutcome& outcome);
std::optional<DirectCaptureOutcome> outcomeFromJson(const QByteArray& json);

} // namespace glimso
