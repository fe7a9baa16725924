#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace glimso {

// Writes a PowerPoint deck (a zip of PPTX::parts and the step images) with one slide per
// PNG file, in order. The images go in byte for byte (stored, only their headers are
// read); the XML parts are deflated. The archive is written to a temporary file beside
// the deck and renamed over it once complete, so a failed export leaves neither a half
// deck nor a temporary file, and an earlier deck at that path is replaced, never extended.
// The images are only read.
namespace DeckWriter {

// Empty when the deck was written; otherwise why not, in English (command-line output).
QString write(const QStringList& pngFiles, const QString& deckPath, const QString& title);

// The pixel size of a PNG file from its header; nothing for any other file.
std::optional<QSize> pngSize(const QString& path);

} // namespace DeckWriter
} // namespace glimso
