// A scrolling application for the x11 scroll checks: a scroll area showing the page of
// page_test_support.h, so that a stitched capture can be compared with it row for row.
// Prints "viewport X Y W H" (global pixels) whenever the viewport's place changes.
//
//   glimso_scrolling_page [--rows N] [--width W] [--height H] [--repeat P] [--at X,Y] [--save FILE]
//
// --repeat makes the rows repeat every P rows (a list of identical entries); --save writes
// the page as an image file and exits.
#include "scroll/page_test_support.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>

namespace {

class Page : public QWidget {
public:
    explicit Page(QImage image) : m_image(std::move(image)) { setFixedSize(m_image.size()); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), m_image, event->rect());
    }

private:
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
    area.setWidget(new Page(page()));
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
