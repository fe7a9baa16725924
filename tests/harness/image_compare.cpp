// Compares a captured image with a reference screenshot (grim's), pixel by pixel, for the
// wayland scripts:
//
//   glimso_image_compare ACTUAL REFERENCE [X Y W H]
//
// With a rectangle, ACTUAL is compared with that part (in pixels) of REFERENCE. Prints
// "WxH N differing" and exits 0 when no pixel differs by more than 3 in any channel, 1
// when some do or the sizes differ, 2 when a file cannot be read.
#include <QCoreApplication>
#include <QImage>
#include <QRect>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 7) {
        std::fprintf(stderr, "usage: glimso_image_compare ACTUAL REFERENCE [X Y W H]\n");
        return 2;
    }
    const QImage actual = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    QImage reference = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    if (actual.isNull() || reference.isNull()) {
        std::fprintf(stderr, "glimso_image_compare: cannot read %s\n", actual.isNull() ? argv[1] : argv[2]);
        return 2;
    }
    if (argc == 7)
        reference = reference.copy(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    if (actual.size() != reference.size()) {
        std::printf("%dx%d against %dx%d\n", actual.width(), actual.height(), reference.width(), reference.height());
        return 1;
    }
    long differing = 0;
    QRect box;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x)
            if (std::abs(qRed(a[x]) - qRed(b[x])) > 3 || std::abs(qGreen(a[x]) - qGreen(b[x])) > 3
                || std::abs(qBlue(a[x]) - qBlue(b[x])) > 3) {
                ++differing;
                box |= QRect(x, y, 1, 1);
            }
    }
    std::printf("%dx%d %ld differing", actual.width(), actual.height(), differing);
    if (differing) std::printf(" within %dx%d+%d+%d", box.width(), box.height(), box.x(), box.y());
    std::printf("\n");
    return differing == 0 ? 0 : 1;
}
