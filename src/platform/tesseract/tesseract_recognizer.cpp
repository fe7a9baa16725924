#include "platform/tesseract/tesseract_recognizer.h"

#include "platform/tesseract/line_columns.h"
#include "platform/tesseract/text_bands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <cmath>
#include <iterator>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

namespace glimso {

namespace {

using Engine = tesseract::TessBaseAPI;

// Screenshots are taken at about this many pixels per inch; Tesseract's layout analysis
// uses it for its size thresholds (told the scaled figure when the image is scaled).
constexpr int kScreenPixelsPerInch = 96;

// Images are scaled up no further than this many pixels: a tile of the sensitive-box
// search (2000 x 1200) or a full HiDPI screen still is, a huge image (20000 x 20000) is
// recognised as it is rather than made larger still.
constexpr double kMaxScaledPixels = 16e6;

double scaleFor(const QImage& image, double wanted)
{
    if (wanted <= 1.0) return wanted;
    const double pixels = double(image.width()) * image.height();
    return std::max(1.0, std::min(wanted, std::sqrt(kMaxScaledPixels / pixels)));
}

// Tesseract parallelises inside one recognition with OpenMP; on a loaded machine two
// OpenMP threads per engine were 6 to 10 times slower than one, spinning and switching.
// Parallelism is one engine per core instead. OMP_THREAD_LIMIT is read when libgomp is
// loaded: the front sets it before loading the module, and every test and benchmark main
// before its first thread (never here: changing the environment while another thread reads
// it crashes glibc's getenv). Where libgomp came in before it could be set (a test or
// benchmark binary), no active parallel level serialises every parallel region. That
// setting is the calling thread's: it is made on every thread before it recognises.
void limitOpenMP()
{
    omp_set_max_active_levels(0);
}

// Process-wide settings, made once before the first engine starts: Leptonica's
// complaints, and Tesseract's debug_file, a global that SetVariable on any engine writes
// (engines starting together on several threads would write it at once). Tesseract's own
// complaints (a missing data file, the resolution) go nowhere: the error returned says
// what matters.
void quietenLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        setMsgSeverity(L_SEVERITY_NONE);
        Engine first;
        first.SetVariable("debug_file", "/dev/null");
    });
}

QString packageFor(const QString& language)
{
    return QStringLiteral("tesseract-ocr-") + language;
}

QString languageName(const QString& code)
{
    if (code == u"eng") return QCoreApplication::translate("TextRecognizer", "English");
    if (code == u"tur") return QCoreApplication::translate("TextRecognizer", "Turkish");
    return code;
}

// Composites on white and takes the luma: Tesseract binarises a grey image itself.
inline uint8_t greyOf(uint32_t argb, bool premultiplied, bool opaque)
{
    int a = opaque ? 255 : int(argb >> 24);
    int r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    if (a != 255) {
        if (premultiplied) {
            r += 255 - a; g += 255 - a; b += 255 - a;
        } else {
            r = (r * a + 255 * (255 - a)) / 255;
            g = (g * a + 255 * (255 - a)) / 255;
            b = (b * a + 255 * (255 - a)) / 255;
        }
    }
    return uint8_t(std::min(255, (r * 77 + g * 150 + b * 29) >> 8));
}

// An 8-bit grey Leptonica image of `image`, converted row by row: no full-size copy of a
// 32-bit image is made.
Pix* greyPix(const QImage& source)
{
    QImage converted;
    const QImage* image = &source;
    const QImage::Format f = source.format();
    const bool direct = f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_ARGB32
        || f == QImage::Format_RGB32 || f == QImage::Format_Grayscale8;
    if (!direct) {
        converted = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (converted.isNull()) return nullptr;
        image = &converted;
    }
    const int w = image->width(), h = image->height();
    Pix* pix = pixCreate(w, h, 8);
    if (!pix) return nullptr;
    l_uint32* data = pixGetData(pix);
    const int wpl = pixGetWpl(pix);
    const QImage::Format format = image->format();
    for (int y = 0; y < h; ++y) {
        l_uint32* line = data + y * wpl;
        if (format == QImage::Format_Grayscale8) {
            const uchar* row = image->constScanLine(y);
            for (int x = 0; x < w; ++x) SET_DATA_BYTE(line, x, row[x]);
            continue;
        }
        const auto* row = reinterpret_cast<const uint32_t*>(image->constScanLine(y));
        const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
        const bool opaque = format == QImage::Format_RGB32;
        for (int x = 0; x < w; ++x) SET_DATA_BYTE(line, x, greyOf(row[x], premultiplied, opaque));
    }
    pixSetResolution(pix, kScreenPixelsPerInch, kScreenPixelsPerInch);
    return pix;
}

QString fromUtf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

Rect scaledBack(int left, int top, int right, int bottom, double scale)
{
    return Rect(left / scale, top / scale, (right - left) / scale, (bottom - top) / scale);
}

// The lines of a finished recognition. Each line's text is built here from its symbols,
// words separated by one space, so that every symbol's UTF-16 range is exact.
std::vector<RecognizedLine> readLines(Engine& engine, double scale)
{
    std::vector<RecognizedLine> lines;
    std::unique_ptr<tesseract::ResultIterator> it(engine.GetIterator());
    if (!it) return lines;
    RecognizedLine* line = nullptr;
    it->Begin();
    do {
        if (it->Empty(tesseract::RIL_SYMBOL)) continue;
        if (!line || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            lines.emplace_back();
            line = &lines.back();
            int l = 0, t = 0, r = 0, b = 0;
            if (it->BoundingBox(tesseract::RIL_TEXTLINE, &l, &t, &r, &b))
                line->rect = scaledBack(l, t, r, b, scale);
        } else if (it->IsAtBeginningOf(tesseract::RIL_WORD)) {
            line->text += u' ';
        }
        std::unique_ptr<char[]> utf8(it->GetUTF8Text(tesseract::RIL_SYMBOL));
        const QString symbol = fromUtf8(utf8.get());
        if (symbol.isEmpty()) continue;
        RecognizedSymbol s;
        s.location = line->text.size();
        s.length = symbol.size();
        int l = 0, t = 0, r = 0, b = 0;
        if (it->BoundingBox(tesseract::RIL_SYMBOL, &l, &t, &r, &b)) s.rect = scaledBack(l, t, r, b, scale);
        line->text += symbol;
        line->symbols.push_back(s);
    } while (it->Next(tesseract::RIL_SYMBOL));
    std::erase_if(lines, [](const RecognizedLine& l) { return l.text.trimmed().isEmpty(); });
    return lines;
}

} // namespace

struct TesseractRecognizer::Pool {
    Options options;
    int limit = 1;
    mutable std::mutex mutex;
    std::condition_variable freed;
    std::vector<std::unique_ptr<Engine>> idle;
    int started = 0; // idle, in use or starting
    std::thread warmUp;
    bool warming = false;

    QString dataFolder() const
    {
        return options.dataPath.isEmpty() ? defaultDataFolder() : options.dataPath;
    }

    // `wanted`: the languages, read under the lock by the caller (they may change).
    std::unique_ptr<Engine> start(const QString& wanted, QString* error) const
    {
        limitOpenMP();
        quietenLibraries();
        auto engine = std::make_unique<Engine>();
        const QByteArray path = QFile::encodeName(options.dataPath);
        const QByteArray languages = wanted.toUtf8();
        std::vector<std::string> names, values;
        for (const auto& [name, value] : options.startVariables) {
            names.push_back(name.toStdString());
            values.push_back(value.toStdString());
        }
        if (engine->Init(options.dataPath.isEmpty() ? nullptr : path.constData(), languages.constData(),
                         tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false)
            != 0) {
            *error = unavailableMessage(wanted, dataFolder());
            return nullptr;
        }
        engine->SetPageSegMode(tesseract::PageSegMode(options.pageSegmentation));
        for (const auto& [name, value] : options.variables) engine->SetVariable(name.constData(), value.constData());
        return engine;
    }

    // An engine for this thread, starting one when none is free and the limit allows.
    std::unique_ptr<Engine> acquire(QString* error)
    {
        std::unique_lock lock(mutex);
        for (;;) {
            if (!idle.empty()) {
                auto engine = std::move(idle.back());
                idle.pop_back();
                return engine;
            }
            if (started < limit) {
                ++started;
                const QString wanted = options.languages;
                lock.unlock();
                auto engine = start(wanted, error);
                lock.lock();
                if (!engine) {
                    --started;
                    freed.notify_all(); // a waiter tries for itself and gets the same answer
                }
                return engine;
            }
            freed.wait(lock);
        }
    }

    // A free engine, or a new one when the limit allows; nothing rather than a wait.
    std::unique_ptr<Engine> tryAcquire()
    {
        std::unique_lock lock(mutex);
        if (!idle.empty()) {
            auto engine = std::move(idle.back());
            idle.pop_back();
            return engine;
        }
        if (started >= limit) return nullptr;
        ++started;
        const QString wanted = options.languages;
        lock.unlock();
        QString error;
        auto engine = start(wanted, &error);
        lock.lock();
        if (!engine) {
            --started;
            freed.notify_all();
        }
        return engine;
    }

    void release(std::unique_ptr<Engine> engine)
    {
        std::unique_lock lock(mutex);
        if (QString::fromStdString(engine->GetInitLanguagesAsString()) != options.languages) {
            --started; // started for languages no longer asked for
            lock.unlock();
            engine.reset();
            lock.lock();
            freed.notify_all();
            return;
        }
        idle.push_back(std::move(engine));
        freed.notify_one();
    }
};

void TesseractRecognizer::limitThreadsBeforeStart()
{
    if (qEnvironmentVariableIsEmpty("OMP_THREAD_LIMIT")) qputenv("OMP_THREAD_LIMIT", "1");
}

TesseractRecognizer::TesseractRecognizer() : TesseractRecognizer(Options()) {}

TesseractRecognizer::TesseractRecognizer(Options options) : m_pool(std::make_shared<Pool>())
{
    // Tesseract's engines share their dictionaries through a cache of the library's, made
    // at the first engine's start and destroyed at exit. A recognizer made before it (one
    // held in a static) would outlive it: the dictionaries its engines still hold are then
    // never freed, and the engines hand them back to a destroyed cache. Made here, first,
    // the cache outlives every recognizer. Clearing the empty cache is what makes it.
    static std::once_flag cacheMade;
    std::call_once(cacheMade, [] { Engine::ClearPersistentCache(); });
    m_pool->options = std::move(options);
    const int cores = std::max(1, QThread::idealThreadCount());
    m_pool->limit = m_pool->options.maxEngines > 0 ? m_pool->options.maxEngines : cores;
}

TesseractRecognizer::~TesseractRecognizer()
{
    if (m_pool->warmUp.joinable()) m_pool->warmUp.join();
}

namespace {

// Rows [top, top + height) of the image, sharing its pixels.
QImage band(const QImage& image, int top, int height)
{
    const int depth = image.depth();
    if (depth < 8 || depth % 8 != 0) return image.copy(0, top, image.width(), height);
    QImage view(image.constBits() + qsizetype(top) * image.bytesPerLine(), image.width(), height,
                image.bytesPerLine(), image.format());
    if (!image.colorTable().isEmpty()) view.setColorTable(image.colorTable());
    return view;
}

// The lines of one image (or band) through one engine.
std::vector<RecognizedLine> recognizeWith(Engine& engine, const QImage& image, double wantedScale, int pixelsPerInch)
{
    std::vector<RecognizedLine> lines;
    limitOpenMP();
    Pix* pix = greyPix(image);
    if (!pix) return lines;
    double scale = scaleFor(image, wantedScale);
    if (scale != 1.0) {
        if (Pix* scaled = pixScale(pix, float(scale), float(scale))) {
            pixDestroy(&pix);
            pix = scaled;
        } else {
            scale = 1.0; // no memory for the larger image: the image as it is
        }
    }
    engine.SetImage(pix);
    engine.SetSourceResolution(pixelsPerInch > 0 ? pixelsPerInch : int(kScreenPixelsPerInch * scale));
    if (engine.Recognize(nullptr) == 0) lines = LineColumns::split(readLines(engine, scale));
    engine.Clear(); // lets go of the image and the results, keeps the engine
    pixDestroy(&pix);
    return lines;
}

} // namespace

// The lines of an image read as bands on several engines at once: this thread's engine and
// those the pool has free or may start. Each engine takes the next band left; a band is
// never waited for, so callers holding engines cannot wait on each other.
std::vector<RecognizedLine> TesseractRecognizer::recognizeInBands(Pool& pool, Engine& first, const QImage& image,
                                                                 double scale, int ppi)
{
    const double pixels = double(image.width()) * image.height();
    const int parts = std::min({pool.options.maxParallelBands, pool.limit, int(pixels / kMinBandPixels)});
    const std::vector<TextBands::Band> bands = TextBands::bands(image, parts);
    if (bands.size() <= 1) return recognizeWith(first, image, scale, ppi);

    std::vector<std::vector<RecognizedLine>> read(bands.size());
    std::atomic<size_t> next{0};
    const auto work = [&](Engine& engine) {
        for (size_t i; (i = next.fetch_add(1)) < bands.size();) {
            const TextBands::Band& b = bands[i];
            read[i] = recognizeWith(engine, band(image, b.top, b.height), scale, ppi);
            for (RecognizedLine& line : read[i]) {
                line.rect = line.rect.offsetBy(0, b.top);
                for (RecognizedSymbol& symbol : line.symbols) symbol.rect = symbol.rect.offsetBy(0, b.top);
            }
        }
    };
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < bands.size(); ++i)
        helpers.emplace_back([&] {
            if (auto engine = pool.tryAcquire()) {
                work(*engine);
                pool.release(std::move(engine));
            }
        });
    work(first);
    for (std::thread& helper : helpers) helper.join();
    std::vector<RecognizedLine> lines;
    for (auto& part : read) std::move(part.begin(), part.end(), std::back_inserter(lines));
    return lines;
}

Recognition TesseractRecognizer::recognize(const QImage& image, bool fast)
{
    Recognition result;
    std::unique_ptr<Engine> engine = m_pool->acquire(&result.error);
    if (!engine) return result;
    const double scale = fast ? m_pool->options.fastScale : m_pool->options.accurateScale;
    const int ppi = m_pool->options.pixelsPerInch;
    const int w = image.width(), h = image.height();
    if (image.isNull() || w <= 0 || h <= 0) {
        // nothing to read
    } else if (double(w) * h <= m_pool->options.maxWholePixels) {
        result.lines = recognizeInBands(*m_pool, *engine, image, scale, ppi);
    } else {
        // Each line is kept from the band whose middle part holds its centre: any line
        // lower than half the overlap lies whole in that band, and is taken once.
        const int overlap = std::max(2, m_pool->options.bandOverlap);
        const int bandHeight = std::max(4 * overlap, int(m_pool->options.maxWholePixels / w));
        const int step = bandHeight - overlap;
        for (int top = 0; top < h; top += step) {
            const int height = std::min(bandHeight, h - top);
            const double coreTop = top == 0 ? 0 : top + overlap / 2.0;
            const double coreBottom = top + height >= h ? h : top + height - overlap / 2.0;
            for (RecognizedLine& line : recognizeWith(*engine, band(image, top, height), scale, ppi)) {
                const double mid = line.rect.midY() + top;
                if (mid < coreTop || mid >= coreBottom) continue;
                line.rect = line.rect.offsetBy(0, top);
                for (RecognizedSymbol& symbol : line.symbols) symbol.rect = symbol.rect.offsetBy(0, top);
                result.lines.push_back(std::move(line));
            }
            if (top + height >= h) break;
        }
    }
    m_pool->release(std::move(engine));
    return result;
}

void TesseractRecognizer::warmUp()
{
    std::lock_guard lock(m_pool->mutex);
    if (m_pool->warming || m_pool->started > 0) return;
    m_pool->warming = true;
    std::shared_ptr<Pool> pool = m_pool;
    m_pool->warmUp = std::thread([pool] {
        QString error;
        if (auto engine = pool->acquire(&error)) pool->release(std::move(engine));
    });
}

QString TesseractRecognizer::unavailableReason()
{
    QString error;
    if (auto engine = m_pool->acquire(&error)) m_pool->release(std::move(engine));
    return error;
}

int TesseractRecognizer::concurrency() const { return m_pool->limit; }

void TesseractRecognizer::setLanguages(const QString& languages)
{
    std::vector<std::unique_ptr<Engine>> stale;
    {
        std::lock_guard lock(m_pool->mutex);
        if (languages.isEmpty() || languages == m_pool->options.languages) return;
        m_pool->options.languages = languages;
        stale.swap(m_pool->idle);
        m_pool->started -= int(stale.size());
        m_pool->freed.notify_all();
    }
    // Engines are freed outside the lock: that takes a while.
}

QString TesseractRecognizer::languages() const
{
    std::lock_guard lock(m_pool->mutex);
    return m_pool->options.languages;
}

int TesseractRecognizer::startedEngines() const
{
    std::lock_guard lock(m_pool->mutex);
    return m_pool->started;
}

QString TesseractRecognizer::defaultDataFolder()
{
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty()) return QDir::cleanPath(prefix);
    return QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
}

QString TesseractRecognizer::unavailableMessage(const QString& languages, const QString& dataFolder)
{
    QStringList missingNames, missingPackages, allPackages;
    for (const QString& code : languages.split(u'+', Qt::SkipEmptyParts)) {
        allPackages << packageFor(code);
        if (QFileInfo::exists(dataFolder + u'/' + code + QStringLiteral(".traineddata"))) continue;
        missingNames << languageName(code);
        missingPackages << packageFor(code);
    }
    // Shown in the capture alert, so translated; whole sentences, since the word order differs.
    const QString and_ = QCoreApplication::translate("TextRecognizer", " and ");
    if (missingPackages.isEmpty())
        return QCoreApplication::translate("TextRecognizer",
                                           "text recognition is not available: Tesseract could not start with its "
                                           "data in %1 (reinstall %2)")
            .arg(dataFolder, allPackages.join(and_));
    const QString names = missingNames.join(and_), packages = missingPackages.join(and_);
    if (missingPackages.size() > 1)
        return QCoreApplication::translate("TextRecognizer",
                                           "text recognition is not available: the Tesseract data for %1 are "
                                           "missing from %2 (install the Debian packages %3)")
            .arg(names, dataFolder, packages);
    return QCoreApplication::translate("TextRecognizer",
                                       "text recognition is not available: the Tesseract data for %1 is missing "
                                       "from %2 (install the Debian package %3)")
        .arg(names, dataFolder, packages);
}

} // namespace glimso
