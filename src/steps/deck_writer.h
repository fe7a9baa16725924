#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace glimso {

// Writes a PowerPoint deck (a zip of PPTX::parts and the step images) with one slide per
// PNG file, in order. Each image is decoded whole first (one that is cut short or too
// large to read back fails the export), then goes in byte for byte (stored); the XML parts
// are deflated. The archive is written to a staged file in the deck's folder, unnamed
// where the file system allows, that replaces the deck only once complete, so a failed or
// killed export leaves neither a half deck nor a temporary file, and an earlier deck at
// that path is replaced, never extended. The images are only read.
namespace DeckWriter {

// Empty when the deck was written; otherwise why not, in English (command-line output).
QString write(const QStringList& pngFiles, const QString& deckPath, const QString& title);

// The pixel size of a PNG file from its header; nothing for any other file.
std::optional<QSize> pngSize(const QString& path);

} // namespace DeckWriter
} // namespace glimso
