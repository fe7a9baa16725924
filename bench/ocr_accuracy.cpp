// Text-recognition accuracy and speed, Glimso's engine settings against the `tesseract`
// command's defaults (bench/text_vs_tesseract.sh runs it; README "Text recognition").
//
//   glimso_ocr_accuracy [--psm N] [--scale S] [--peer] [--keep DIR] [--time IMAGE...]
//
// Renders pages of known text in several fonts, sizes and both light and dark schemes,
// recognises them and prints the character error rate (edit distance over the known
// text's length, whitespace runs counted as one space) per page and in all. --peer also
// runs `tesseract PAGE.png -` (its defaults: eng, automatic page segmentation) on the same
// files. --time recognises the given screenshots and prints the median of five warm runs.
#include "platform/tesseract/tesseract_recognizer.h"
#include "text/ocr_text.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace glimso;

namespace {

// Both the drawing and the truth of a page come from this list, so an edited line changes the
// score and the picture together. The runs of two spaces test gaps between menu or button labels;
// squeeze() later folds them into one space on both sides of the comparison.
const QStringList kText = {
    QStringLiteral("Settings  Display  Keyboard  Privacy"),
    QStringLiteral("The quick brown fox jumps over the lazy dog."),
    QStringLiteral("Invoice 2024-0117 due on 17 May, total 1,284.50 EUR"),
    QStringLiteral("Contact: maria.lopez@example.org or +1 (415) 555-0132"),
    QStringLiteral("Export as PNG, JPEG or HEIC; quality 85%"),
    QStringLiteral("Dosyayı kaydetmek için İleri düğmesine basın."),
    QStringLiteral("Recent files: report_final_v3.pdf, notes.txt"),
    QStringLiteral("Cancel  Apply  OK"),
};

// The name serves as the row label of the printed table and, with --peer, as the PNG's file name,
// so it has to be unique among the pages and valid in a path.
struct Page {
    QString name;
    QImage image;
    QString truth;
};

// Draws kText on a plain background. The canvas is measured from the font first, so the widest
// line fits with a margin of one pixelSize on each side and no text is cut off, which would count
// as recognition errors.
Page render(const QString& family, int pixelSize, bool dark)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& line : kText) width = std::max(width, metrics.horizontalAdvance(line));
    // Integer arithmetic, one and a half times the font height rounded down: a height of 15 gives
    // rows of 22 pixels.
    const int lineHeight = metrics.height() * 3 / 2;
    QImage image(width + 2 * pixelSize, lineHeight * int(kText.size()) + 2 * pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(dark ? QColor(30, 30, 34) : QColor(250, 250, 250));
    QPainter p(&image);
    p.setFont(font);
    p.setPen(dark ? QColor(225, 225, 225) : QColor(30, 30, 30));
    for (int i = 0; i < kText.size(); ++i)
        p.drawText(pixelSize, pixelSize + i * lineHeight + metrics.ascent(), kText[i]);
    // Painting ends before the image is copied into the Page, because QImage makes a deep copy
    // while a painter is still active on it.
    p.end();
    // Spaces become underscores for the file name: "DejaVu Sans" at 13 pixels in dark gives
    // "DejaVu_Sans-13px-dark".
    return {QStringLiteral("%1-%2px%3").arg(family).arg(pixelSize).arg(dark ? "-dark" : "").replace(u' ', u'_'),
            image, kText.join(u'\n')};
}

// Harder screens: how a page of the known lines is drawn.
enum class Look { light, dark, colouredPanels, selectedRows, gradient, mixedTurkish };

// Turkish and English lines for Look::mixedTurkish; the other looks draw kText.
const QStringList kMixed = {
    QStringLiteral("Dosya kaydedildi: rapor_son.pdf (1,2 MB)"),
    QStringLiteral("Ayarlar  Görünüm  Klavye  Gizlilik"),
    QStringLiteral("Save to Downloads or İndirilenler klasörü"),
    QStringLiteral("Çıkış yapmak için Çık düğmesine basın."),
    QStringLiteral("Güncellemeleri denetle / Check for updates"),
    QStringLiteral("Şifre en az 8 karakter olmalı; ğüşiöç ĞÜŞİÖÇ"),
};

// Uses the layout of render(), but varies what lies behind the text and takes the page's name from
// the caller as it is. A new Look without a case of its own gets the near-white background and
// dark ink.
Page renderLook(const QString& family, int pixelSize, Look look, const QString& name)
{
    const QStringList& text = look == Look::mixedTurkish ? kMixed : kText;
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& line : text) width = std::max(width, metrics.horizontalAdvance(line));
    const int lineHeight = metrics.height() * 3 / 2;
    const int w = width + 2 * pixelSize, h = lineHeight * int(text.size()) + 2 * pixelSize;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // Picked by row number modulo 4, so the eight lines of kText show each colour twice.
    const QColor panels[] = {QColor(52, 101, 164), QColor(252, 233, 79), QColor(115, 210, 22), QColor(204, 0, 0)};
    // A new QImage has uninitialised pixels, so each branch has to cover the whole canvas before
    // any text is drawn.
    switch (look) {
    case Look::dark: image.fill(QColor(43, 43, 43)); break;
    case Look::gradient: {
        // Runs from the top left corner to the bottom right one. The ink stays the same dark blue,
        // so contrast falls along the way.
        QLinearGradient g(0, 0, w, h);
        g.setColorAt(0, QColor(236, 236, 255));
        g.setColorAt(1, QColor(120, 130, 200));
        p.fillRect(image.rect(), g);
        break;
    }
    default: image.fill(QColor(250, 250, 250)); break;
    }
    p.setFont(font);
    for (int i = 0; i < text.size(); ++i) {
        // Top of the row's band, raised by half the spare height so that the text sits in its
        // middle. With pixelSize 13, height 15 and rows of 22, the first band starts at 13 - 3 =
        // 10 and ends where the next one begins, at 32.
        const int top = pixelSize + i * lineHeight - (lineHeight - metrics.height()) / 2;
        QColor ink(30, 30, 30);
        if (look == Look::dark) ink = QColor(220, 220, 220);
        if (look == Look::colouredPanels) {
            const QColor panel = panels[i % 4];
            p.fillRect(0, top, w, lineHeight, panel);
            // Lightness is the mean of the largest and smallest channel: about 108 for the blue,
            // 165 for the yellow, 116 for the green and 102 for the red. Only the yellow panel
            // therefore gets dark ink.
            ink = panel.lightness() > 140 ? QColor(20, 20, 20) : QColor(255, 255, 255);
        }
        if (look == Look::selectedRows && i % 2 == 1) {
            p.fillRect(0, top, w, lineHeight, QColor(53, 132, 228));
            ink = QColor(255, 255, 255);
        }
        if (look == Look::gradient) ink = QColor(20, 20, 60);
        p.setPen(ink);
        p.drawText(pixelSize, pixelSize + i * lineHeight + metrics.ascent(), text[i]);
    }
    p.end();
    return {name, image, text.join(u'\n')};
}

// Line breaks count as whitespace too, so a recogniser that breaks lines elsewhere is not charged
// for it. Truth and result must both pass through here before editDistance().
QString squeeze(const QString& text)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return QString(text).replace(spaces, QStringLiteral(" ")).trimmed();
}

// Levenshtein distance, with insertion, deletion and substitution costing 1 each, kept in a single
// row instead of a full table. After step i, row[j] is the distance between the first i characters
// of a and the first j of b. If a is empty the result is the length of b.
int editDistance(const QString& a, const QString& b)
{
    std::vector<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j) row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value at j - 1, which the loop has already overwritten by the
        // time it is needed.
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int up = row[j];
            // On the right, row[j] is still the previous row's value while row[j - 1] already
            // belongs to this one. For "OK" against "0K" the row goes from 0 1 2 to 1 1 2 to 2 2
            // 1, so the distance is 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Sorts its own copy, leaving the caller's order alone. An even count yields the upper of the two
// middle values, and an empty list yields 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    glimso::TesseractRecognizer::limitThreadsBeforeStart();
    // Qt reads the platform when the application object is built, so this must come first.
    // Offscreen lets fonts be drawn without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    TesseractRecognizer::Options options;
    bool peer = false, print = false, hard = false;
    QString keep;
    QStringList timed;
    // An option that takes a value consumes the next argument through ++i. If that argument is
    // absent, the option matches no branch and ends in the usage message. Everything after --time
    // is taken as an image, so it has to be the last option.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--psm" && i + 1 < args.size()) options.pageSegmentation = args[++i].toInt();
        else if (args[i] == u"--scale" && i + 1 < args.size()) options.accurateScale = args[++i].toDouble();
        else if (args[i] == u"--languages" && i + 1 < args.size()) options.languages = args[++i];
        else if (args[i] == u"--ppi" && i + 1 < args.size()) options.pixelsPerInch = args[++i].toInt();
        else if (args[i] == u"--start-variable" && i + 1 < args.size()) {
            const QStringList kv = args[++i].split(u'=');
            options.startVariables.push_back({kv.value(0).toUtf8(), kv.value(1).toUtf8()});
        } else if (args[i] == u"--peer") peer = true;
        else if (args[i] == u"--hard") hard = true;
        else if (args[i] == u"--print") print = true;
        else if (args[i] == u"--keep" && i + 1 < args.size()) keep = args[++i];
        else if (args[i] == u"--time") timed = args.mid(i + 1), i = int(args.size());
        else {
            std::fprintf(stderr, "usage: glimso_ocr_accuracy [--psm N] [--scale S] [--languages L] [--start-variable NAME=VALUE] [--peer] [--hard] [--keep DIR] [--print] [--time IMAGE...]\n");
            return 2;
        }
    }
    TesseractRecognizer recognizer(options);
    QTextStream out(stdout);
    QElapsedTimer start;
    start.start();
    // The start time printed below covers this call alone, since the timer starts after the
    // recognizer is constructed.
    const QString unavailable = recognizer.unavailableReason();
    if (!unavailable.isEmpty()) {
        out << unavailable << "\n";
        return 1;
    }
    out << QStringLiteral("engine started in %1 ms\n").arg(start.elapsed());

    if (!timed.isEmpty()) {
        for (const QString& path : timed) { // FILE or FILE@X,Y,W,H (a crop)
            const QStringList parts = path.split(u'@');
            QImage image(parts[0]);
            if (parts.size() == 2) {
                const QStringList r = parts[1].split(u',');
                // Anything but four comma-separated numbers leaves the image uncropped.
                if (r.size() == 4) image = image.copy(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
            }
            std::vector<double> ms;
            std::size_t lines = 0;
            // All five rounds count. One slow first round sorts to the end and cannot become the
            // middle value.
            for (int round = 0; round < 5; ++round) {
                QElapsedTimer t;
                t.start();
                const Recognition r = recognizer.recognize(image, false);
                ms.push_back(t.nsecsElapsed() / 1e6);
                lines = r.lines.size();
                if (print && round == 0) out << OCRText::join(r.lines) << "\n";
            }
            out << QStringLiteral("%1 %2x%3: %4 ms (median of 5, warm), %5 lines\n")
                       .arg(path).arg(image.width()).arg(image.height()).arg(median(ms), 0, 'f', 0).arg(lines);
        }
        // Timing mode stops here, so --hard, --peer and --keep have no effect with it.
        return 0;
    }

    // Deleted with its contents when main returns; --keep redirects the PNG files, which are
    // written only with --peer.
    QTemporaryDir scratch;
    const QString folder = keep.isEmpty() ? scratch.path() : keep;
    std::vector<Page> pages;
    if (hard) {
        // A class a page: two families each, scale 1 UI sizes and their doubles (scale 2).
        const QString sans = QStringLiteral("DejaVu Sans"), liberation = QStringLiteral("Liberation Sans");
        for (const QString& f : {sans, liberation}) {
            const QString tag = f == sans ? QStringLiteral("dejavu") : QStringLiteral("liberation");
            pages.push_back(renderLook(f, 13, Look::dark, "dark-" + tag));
            pages.push_back(renderLook(f, 13, Look::colouredPanels, "panels-" + tag));
            pages.push_back(renderLook(f, 13, Look::selectedRows, "selected-" + tag));
            pages.push_back(renderLook(f, 13, Look::gradient, "gradient-" + tag));
            for (int size : {9, 10, 11}) pages.push_back(renderLook(f, size, Look::light, QStringLiteral("ui%1px-").arg(size) + tag));
            // The name carries the unscaled size: 18 pixels becomes "ui9px@2x-".
            for (int size : {18, 20, 22}) pages.push_back(renderLook(f, size, Look::light, QStringLiteral("ui%1px@2x-").arg(size / 2) + tag));
            pages.push_back(renderLook(f, 13, Look::mixedTurkish, "mixed-tr-" + tag));
        }
        pages.push_back(renderLook(QStringLiteral("DejaVu Sans Mono"), 13, Look::dark, "terminal-dejavu-mono"));
        pages.push_back(renderLook(QStringLiteral("Liberation Mono"), 14, Look::dark, "terminal-liberation-mono"));
    } else {
        // Four families in four light sizes, plus dark at 13 pixels only, make 20 pages.
        for (const QString& family : {QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif"),
                                      QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono")})
            for (int size : {11, 13, 16, 22})
                for (bool dark : {false, true})
                    if (!dark || size == 13) pages.push_back(render(family, size, dark));
    }

    // Errors and characters are summed over the pages and divided at the end, so the final rate
    // weights long pages more than an average of page rates would.
    long ourErrors = 0, peerErrors = 0, characters = 0;
    double ourMs = 0, peerMs = 0;
    out << QStringLiteral("%1 %2 %3\n").arg("page", -28).arg("glimso CER", 12).arg(peer ? "tesseract CER" : "");
    for (const Page& page : pages) {
        const QString truth = squeeze(page.truth);
        characters += truth.size();
        QElapsedTimer t;
        t.start();
        const QString ours = squeeze(OCRText::join(recognizer.recognize(page.image, false).lines));
        ourMs += t.nsecsElapsed() / 1e6;
        const int ourDistance = editDistance(ours, truth);
        ourErrors += ourDistance;
        // Four errors in 200 characters print as 0.0200. The rate can exceed 1 when much more text
        // is recognised than was drawn.
        QString line = QStringLiteral("%1 %2").arg(page.name, -28).arg(double(ourDistance) / truth.size(), 12, 'f', 4);
        if (peer) {
            const QString file = folder + u'/' + page.name + QStringLiteral(".png");
            page.image.save(file);
            QProcess tesseract;
            // Restarted after the PNG is saved, so the peer's time includes starting the process
            // but not writing the file.
            t.restart();
            tesseract.start(QStringLiteral("tesseract"), {file, QStringLiteral("-")});
            // Allows two minutes a page, beyond QProcess's default of 30 seconds. If the command
            // cannot be started the output is empty, and the page scores 1.0000.
            tesseract.waitForFinished(120000);
            peerMs += t.nsecsElapsed() / 1e6;
            const QString theirs = squeeze(QString::fromUtf8(tesseract.readAllStandardOutput()));
            const int theirDistance = editDistance(theirs, truth);
            peerErrors += theirDistance;
            line += QStringLiteral(" %1").arg(double(theirDistance) / truth.size(), 12, 'f', 4);
        }
        out << line << "\n";
    }
    out << QStringLiteral("all %1 pages: glimso CER %2 (%3 ms in all, warm engine)")
               .arg(pages.size()).arg(double(ourErrors) / characters, 0, 'f', 4).arg(ourMs, 0, 'f', 0);
    if (peer)
        out << QStringLiteral("; tesseract command CER %1 (%2 ms in all, a process per page)")
                   .arg(double(peerErrors) / characters, 0, 'f', 4).arg(peerMs, 0, 'f', 0);
    out << "\n";
    return 0;
}
