// A scrolling application for the x11 scroll checks: a scroll area showing the page of
// page_test_support.h, so that a stitched capture can be compared with it row for row.
// Prints "viewport X Y W H" (global pixels) whenever the viewport's place changes; with
// --report-pointer also "pointer X Y" (in the viewport) whenever the pointer moves over it,
// which is where a Wayland client learns the pointer's place.
//
//   glimso_scrolling_page [--rows N] [--width W] [--height H] [--repeat P] [--at X,Y]
//                         [--report-pointer] [--save FILE]
//
// --repeat makes the rows repeat every P rows (a list of identical entries); --save writes
// the page as an image file and exits.
#include "scroll/page_test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>

namespace {

class Page : public QWidget {
public:
    Page(QImage image, bool reportPointer) : m_image(std::move(image))
    {
        setFixedSize(m_image.size());
        setMouseTracking(reportPointer);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override { report(event->position().toPoint()); }
    // A pointer put there at once only enters.
    void enterEvent(QEnterEvent* event) override
    {
        if (hasMouseTracking()) report(event->position().toPoint());
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), m_image, event->rect());
    }

private:
    void report(QPoint at)
    {
        at = mapTo(parentWidget(), at);
        std::printf("pointer %d %d\n", at.x(), at.y());
        std::fflush(stdout);
    }
    QImage m_image;
};

int option(const QStringList& args, const QString& name, int fallback)
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = option(args, "--rows", 3000);
    const int width = option(args, "--width", 400);
    const int height = option(args, "--height", 500);
    const int repeat = option(args, "--repeat", 0);
    const auto page = [&] {
        return repeat > 0 ? glimso::test::makeRepeatingPage(width, rows, repeat) : glimso::test::makePage(width, rows);
    };
    const QStringList at = args.contains("--at") ? args[args.indexOf("--at") + 1].split(',') : QStringList{"200", "100"};

    if (const int save = args.indexOf("--save"); save >= 0)
        return page().save(args.value(save + 1)) ? 0 : 1;

    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setWidget(new Page(page(), args.contains("--report-pointer")));
    area.viewport()->setFixedSize(width, height);
    area.setFixedSize(width + area.verticalScrollBar()->sizeHint().width(), height);
    area.setWindowTitle("Glimso scrolling page");
    area.move(at.value(0).toInt(), at.value(1).toInt());
    area.show();

    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&area, last = QRect()]() mutable {
        const QRect now(area.viewport()->mapToGlobal(QPoint(0, 0)), area.viewport()->size());
        if (now == last || !area.isVisible()) return;
        last = now;
        std::printf("viewport %d %d %d %d\n", now.x(), now.y(), now.width(), now.height());
        std::fflush(stdout);
    });
    report.start(100);
    return app.exec();
}
