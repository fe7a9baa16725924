// A small Qt application the accessibility tests look at: a main window with a button
// nested in two group boxes, and a modal dialog whose text field has the focus. Once the
// window manager has placed both windows it prints the global rectangles of the button
// and the field ("button X Y W H", "field X Y W H"), then waits to be stopped.
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {

void print(const char* name, const QWidget* w)
{
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
    std::printf("%s %d %d %d %d\n", name, topLeft.x(), topLeft.y(), w->width(), w->height());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Accessible widgets"));
    auto* central = new QWidget;
    auto* outer = new QGroupBox(QStringLiteral("Outer"));
    auto* inner = new QGroupBox(QStringLiteral("Inner"));
    auto* button = new QPushButton(QStringLiteral("Deep button"));
    button->setMinimumSize(160, 48);
    (new QVBoxLayout(inner))->addWidget(button);
    (new QVBoxLayout(outer))->addWidget(inner);
    (new QVBoxLayout(central))->addWidget(outer);
    window.setCentralWidget(central);
    window.setGeometry(60, 80, 480, 360);
    window.show();

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Accessible dialog"));
    auto* field = new QLineEdit;
    (new QVBoxLayout(&dialog))->addWidget(field);
    dialog.setModal(true);
    dialog.setGeometry(760, 120, 360, 120);
    dialog.show();
    dialog.activateWindow();
    field->setFocus();

    QTimer::singleShot(1500, [&] {
        print("button", button);
        print("field", field);
        std::fflush(stdout);
    });
    return app.exec();
}
