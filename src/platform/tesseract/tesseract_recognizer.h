#pragma once

#include "platform/text_recognizer.h"

#include <memory>
#include <utility>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace glimso {

// The text recognizer on Linux: Tesseract 5 (LSTM) through its C++ API, with the English
// and Turkish data ("eng+tur", Debian's tesseract-ocr-eng and tesseract-ocr-tur).
//
// Started engines are kept in a pool for the recognizer's life: starting one costs 150 to
// 650 ms, recognising a UI crop about as much again. One recognition uses one engine on one
// thread (OpenMP inside Tesseract is held to one thread: OMP_THREAD_LIMIT=1), and up to one
// engine per core runs at once; further calls wait for a free engine.
class TesseractRecognizer : public TextRecognizer {
public:
    // The engine settings; the defaults are Glimso's (README, "Text recognition").
    struct Options {
        QString languages = QStringLiteral("eng+tur");
        int pageSegmentation = 3; // tesseract::PSM_AUTO (fully automatic, no orientation)
        // Images are scaled by this factor before recognition (boxes are scaled back):
        // screen text is small for an engine trained on print.
        double accurateScale = 1.5;
        double fastScale = 1.0;
        // The resolution Tesseract is told, in pixels per inch of the scaled image; 0: the
        // screen's 96 times the scale.
        int pixelsPerInch = 0;
        int maxEngines = 0; // 0: one per core
        // An image is read as up to this many bands on as many engines at once, each of at
        // least kMinBandPixels: a screenful of text reads several times sooner.
        int maxParallelBands = 4;
        // Tesseract needs about ten times an image's grey pixels while it works on it (5 GB
        // for 20000 x 20000): an image above this many pixels is read in horizontal bands
        // of about that many pixels, overlapping by bandOverlap rows.
        double maxWholePixels = 40e6;
        int bandOverlap = 400;
        // Further Tesseract variables, set on every engine after it starts, and variables
        // that only take effect when given to its start (the dictionaries, say).
        std::vector<std::pair<QByteArray, QByteArray>> variables;
        std::vector<std::pair<QByteArray, QByteArray>> startVariables;
        QString dataPath;   // empty: Tesseract's own (TESSDATA_PREFIX, else the system's)
    };

    // Holds Tesseract's OpenMP runtime to one thread per engine through the environment.
    // For a program's main, before it starts any thread: the environment must not change
    // once another thread may read it.
    static void limitThreadsBeforeStart();

    TesseractRecognizer();
    explicit TesseractRecognizer(Options options);
    ~TesseractRecognizer() override; // waits for a warm-up still starting its engine

    Recognition recognize(const QImage& image, bool fast) override;
    void warmUp() override;
    QString unavailableReason() override;
    int concurrency() const override;
    // Idle engines of other languages are let go at once, busy ones when they come back.
    void setLanguages(const QString& languages) override;
    QString languages() const;

    // Engines started so far (idle or in use).
    int startedEngines() const;

    // The message for an engine that did not start, naming the Debian packages of the
    // language data missing from `dataFolder` (pure; tested).
    static QString unavailableMessage(const QString& languages, const QString& dataFolder);
    // Where Tesseract looks for its data when no folder is given.
    static QString defaultDataFolder();

    // The least pixels worth a band of its own on another engine.
    static constexpr double kMinBandPixels = 200000;

private:
    struct Pool;
    static std::vector<RecognizedLine> recognizeInBands(Pool& pool, tesseract::TessBaseAPI& first,
                                                        const QImage& image, double scale, int ppi);
    std::shared_ptr<Pool> m_pool;
};

} // namespace glimso
