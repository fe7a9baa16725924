/*
 * Runs the recognizer over an image and turns its lines into either text or pixel boxes around
 * sensitive matches. For boxes, an image that needs several tiles is shared out among workers;
 * each match is located by its symbols, or else estimated from its line's box, then grown and
 * shifted back to image pixels. Workers claim tiles through an atomic counter and write to a slot
 * per tile, and the slots are merged once they have finished. An error on any tile discards all
 * boxes.
 */
#include "text/ocr.h"

#include "core/worker_threads.h"
#include "text/ocr_text.h"
#include "text/sensitive.h"
#include "text/tiling.h"

#include <atomic>
#include <memory>
#include <thread>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

namespace glimso::OCR {

namespace {

// Grapheme-cluster boundaries, one iterator per thread (iterators are not shareable).
icu::BreakIterator* characterIterator()
{
    // Built on a thread's first call and kept until that thread ends. Stays null when ICU fails,
    // and estimatedBox then counts UTF-16 units instead.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    return iterator.get();
}

// A view of one tile of the image, sharing its pixels: no copy of the whole image, and the
// engine converts only the tile.
QImage tileOf(const QImage& image, const QRect& tile)
{
    const int depth = image.depth();
    // Pixels smaller than a byte may start mid-byte, where no pointer can address them, so these
    // tiles are copied.
    if (depth < 8 || depth % 8 != 0) return image.copy(tile);
    const uchar* first = image.constBits() + qsizetype(tile.y()) * image.bytesPerLine() + qsizetype(tile.x()) * (depth / 8);
    // The stride stays that of the whole image, so each row skips the pixels beside the tile. The
    // view does not own its pixels: `image` must outlive it.
    QImage view(first, tile.width(), tile.height(), image.bytesPerLine(), image.format());
    if (!image.colorTable().isEmpty()) view.setColorTable(image.colorTable());
    return view;
}

} // namespace

Recognition recognize(TextRecognizer& recognizer, const QImage& image, bool fast)
{
    return recognizer.recognize(image, fast);
}

TextResult text(TextRecognizer& recognizer, const QImage& image, std::optional<Point> point)
{
    Recognition recognition = recognizer.recognize(image, false);
    if (!recognition.ok()) return {QString(), recognition.error};
    if (point) {
        if (std::optional<QString> paragraph = OCRText::paragraph(*point, recognition.lines))
            return {*paragraph, QString()};
    }
    return {OCRText::join(recognition.lines), QString()};
}

std::optional<Rect> exactBox(const RecognizedLine& line, qsizetype location, qsizetype length)
{
    if (length <= 0) return std::nullopt;
    const qsizetype end = location + length;
    Rect box = Rect::null();
    for (const RecognizedSymbol& s : line.symbols) {
        if (s.length <= 0 || s.rect.isNull()) continue;
        // Half-open ranges: for [3, 6) a symbol at [2, 4) counts with its whole box, one starting
        // at 6 does not.
        if (s.location < end && s.location + s.length > location) box = box.united(s.rect);
    }
    if (box.isNull() || box.width() <= 0 || box.height() <= 0) return std::nullopt;
    return box;
}

Rect estimatedBox(const QString& text, const Rect& lineRect, qsizetype location, qsizetype length)
{
    const qsizetype end = location + length;
    qsizetype total = 0, before = 0, touched = 0;
    // With ten clusters and the range [2, 5), one unit each, before is 2 and touched 3: the box
    // starts at 0.2 of the line's width and is 0.3 wide.
    const auto count = [&](qsizetype start, qsizetype stop) {
        ++total;
        if (stop <= location) ++before;
        else if (start < end && stop > location) ++touched;
    };
    icu::BreakIterator* it = characterIterator();
    if (it && !text.isEmpty()) {
        // Aliases the text's buffer without copying, so `text` must stay unchanged while the
        // iterator walks it.
        const icu::UnicodeString u(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
        it->setText(u);
        int32_t start = it->first();
        for (int32_t stop = it->next(); stop != icu::BreakIterator::DONE; start = stop, stop = it->next())
            count(start, stop);
        it->setText(icu::UnicodeString());
    } else {
        for (qsizetype i = 0; i < text.size(); ++i) count(i, i + 1);
    }
    // At least 1, so an empty text gives a box of no width rather than a division by zero.
    const double n = double(std::max<qsizetype>(total, 1));
    return Rect(lineRect.minX() + lineRect.width() * double(before) / n, lineRect.minY(),
                lineRect.width() * double(touched) / n, lineRect.height());
}

Rect withMargin(const Rect& box)
{
    const double h = box.height();
    // A box at (100, 50) of 80 x 20 becomes (95, 46) of 90 x 28.
    return Rect(box.minX() - 0.25 * h, box.minY() - 0.2 * h, box.width() + 0.5 * h, box.height() + 0.4 * h).integral();
}

std::vector<Rect> sensitiveBoxes(const std::vector<RecognizedLine>& lines)
{
    std::vector<Rect> boxes;
    for (const RecognizedLine& line : lines) {
        for (const Sensitive::Match& match : Sensitive::matches(line.text)) {
            if (match.location < 0 || match.length <= 0 || match.location + match.length > line.text.size())
                continue; // not a range of the line's text
            const std::optional<Rect> exact = exactBox(line, match.location, match.length);
            const Rect box = exact ? *exact : estimatedBox(line.text, line.rect, match.location, match.length);
            boxes.push_back(withMargin(box));
        }
    }
    return boxes;
}

BoxesResult sensitiveBoxes(TextRecognizer& recognizer, const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return {};
    const std::vector<QRect> tiles = Tiling::tiles(image.size(), Tiling::kMaxTile, Tiling::kTileOverlap);
    if (tiles.size() == 1) {
        const Recognition r = recognizer.recognize(image, false);
        if (!r.ok()) return {{}, r.error};
        return {sensitiveBoxes(r.lines), QString()};
    }

    // One worker per engine takes the next tile until none is left; this thread is one.
    std::vector<std::vector<Rect>> found(tiles.size());
    // Each index belongs to one worker, so the slots need no lock, and tile order survives
    // whichever finishes first.
    std::vector<QString> errors(tiles.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        // A failure stops further claims; tiles already being recognized still run to their end.
        for (std::size_t i; !failed && (i = next++) < tiles.size();) {
            const QRect& tile = tiles[i];
            const Recognition r = recognizer.recognize(tileOf(image, tile), false);
            if (!r.ok()) {
                errors[i] = r.error;
                failed = true;
                return;
            }
            for (const Rect& box : sensitiveBoxes(r.lines)) found[i].push_back(box.offsetBy(tile.x(), tile.y()));
        }
    };
    const std::size_t workers = std::min<std::size_t>(tiles.size(), std::max(1, recognizer.concurrency()));
    runOnThreads(int(workers), work);

    BoxesResult result;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // The first error in tile order is the one reported. Boxes are not deduplicated, so text
        // in an overlap can appear twice.
        if (!errors[i].isEmpty()) return {{}, errors[i]};
        result.boxes.insert(result.boxes.end(), found[i].begin(), found[i].end());
    }
    return result;
}

} // namespace glimso::OCR
