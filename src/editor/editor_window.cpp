/*
 * Shows one image with its tools and sends the marked-up result to the file, the clipboard or a
 * pin. The canvas's model holds the marks, crop, tool and color, and the window renders a fresh
 * image from it whenever a result is needed. Save, Save As and saving on close share one write
 * routine, which also copies to the clipboard. The model is marked saved only after that routine
 * succeeds, and closing relies on that mark to decide whether to ask. The canvas must exist before
 * the strip is built, because the strip reads its model and connects to it.
 */
#include "editor/editor_window.h"
#include "editor/pin_window.h"

#include "capture/image_format_path.h"
#include "capture/saver.h"
#include "core/image.h"
#include "core/regular_file.h"
#include "core/out_of_memory.h"
#include "editor/editor_canvas_view.h"
#include "editor/editor_geometry.h"
#include "editor/editor_tool_icons.h"
#include "capture/image_file.h"
#include "platform/clipboard.h"
#include "platform/sound_service.h"
#include "settings/app_settings.h"
#include "style/annotation_renderer.h"
#include "style/canvas_limits.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QAction>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace glimso {

namespace {

QColor qColor(RGBA c) { return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a)); }

// The tool strip scrolls sideways where the window is narrower than its tools (a larger
// font, a longer translation), so the strip never holds the window above its minimum. The
// strip grows by the scroll bar while that shows, so no tool is cut at the bottom.
class StripArea : public QScrollArea {
public:
    // The vertical bar stays off because fitHeight() makes room for the horizontal one instead.
    explicit StripArea(QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        // The strip widens with the area, so its stretch can hold Copy and Save at the right edge.
        // Below the strip's minimum width it stops shrinking and scrolls.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Ignored across is what lets the window's layout go narrower than the tools; Fixed leaves
        // the height to fitHeight().
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(int(EditorGeometry::kStripHeight));
    }

protected:
    // A new width can make the scroll bar appear or go, so the height is worked out again.
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        fitHeight();
    }
    // QScrollArea filters the events of the widget it holds, so a change inside the strip, such as
    // a larger font, arrives here without a resize of the area. The base class goes first and its
    // answer is passed on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool handled = QScrollArea::eventFilter(watched, event);
        if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
            fitHeight();
        return handled;
    }

private:
    // Compares widths and sets just the height, so the resize this causes reaches the same answer
    // and settles. A strip that needs 420 in an area 400 wide gets the bar's height added; at 420
    // or wider it does not.
    void fitHeight()
    {
        const bool scrolls = widget() && widget()->minimumSizeHint().width() > width();
        setFixedHeight(int(EditorGeometry::kStripHeight)
                       + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0));
    }
};

} // namespace

// Passes on the reader's message on failure; `error` may be null and is left alone on success.
std::optional<QImage> EditorWindow::readImage(const QString& path, QString* error)
{
    ImageFile::Read read = ImageFile::read(path, false);
    if (!read.ok()) {
        if (error) *error = read.messageWithoutPath(); // the caller names the file where it may
        return std::nullopt;
    }
    // The image is a member of a local, which a plain return would copy, so it is moved
    // explicitly.
    return std::move(read.image);
}

// The caller gets a pointer it does not own: the window deletes itself on close, so the pointer
// must not be used after that or deleted by hand.
EditorWindow* EditorWindow::open(const QString& path, EditorServices services, QString* error)
{
    auto image = readImage(path, error);
    if (!image) {
        services.sounds.beep();
        return nullptr;
    }
    // Made absolute so that later saves reach the same file even if the working directory changes.
    auto* window = new EditorWindow(QFileInfo(path).absoluteFilePath(), std::move(*image), services);
    window->show();
    window->raise();
    window->activateWindow();
    window->canvas().setFocus();
    return window;
}

// The services are kept as references, so the settings, clipboard and sounds must outlive the
// window.
EditorWindow::EditorWindow(const QString& path, QImage image, EditorServices services)
    : services_(services)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowRole(QStringLiteral("editor"));
    setPath(path);

    // Measured before the image is moved into the canvas; afterwards `image` no longer holds it.
    const Size imageSize{double(image.width()), double(image.height())};
    canvas_ = new EditorCanvasView(std::move(image), this);
    canvas_->beep = [this] { services_.sounds.beep(); };
    // A tool key pressed on the canvas goes through selectTool(), so the strip's checked button
    // follows it.
    connect(canvas_, &EditorCanvasView::toolShortcut, this, [this](int index) {
        selectTool(static_cast<EditorTool>(index));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildStrip());
    // The stretch of 1 gives the canvas all the height the strip does not take.
    layout->addWidget(canvas_, 1);

    // The three questions and messages are replaceable functions with boxes as defaults. showError
    // is called without a test, so a replacement must be callable; the two ask functions are
    // tested first, and an empty one counts as a cancel.
    showError = [this](const QString& title, const QString& message) {
        QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Ok, this);
        box.setWindowRole(QStringLiteral("save-failed"));
        box.exec();
    };
    askSaveChanges = [this](const QString& name) { return askSaveChangesInBox(name); };
    askSaveAsPath = [this](const QString& suggested) { return askSaveAsPathInDialog(suggested); };

    // The smallest canvas and the strip, whatever the strip holds.
    setMinimumSize(int(EditorGeometry::kMinCanvasWidth),
                   int(EditorGeometry::kMinCanvasHeight + EditorGeometry::kStripHeight));
    // Without a screen the window is sized as for 1280 × 800 points at scale 2.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const double scale = screen ? screen->devicePixelRatio() : 2;
    const Size content = EditorGeometry::windowSize({double(available.width()), double(available.height())}, scale, imageSize);
    resize(int(std::lround(content.width)), int(std::lround(content.height)));
    // Centres the window by lining up the two midpoints. With 1280 × 800 available from (0, 0) and
    // a window of 800 × 600, (639, 399) minus (399, 299) puts it at (240, 100).
    move(available.center() - rect().center());

    // Return and the keypad's Enter are different keys to Qt, so each gets its own shortcut.
    for (const auto& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this] { saveResult(); });
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &EditorWindow::copyResult);
    auto* pin = new QAction(tr("Pin to Screen"), this);
    pin->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(pin, &QAction::triggered, this, &EditorWindow::pinResult);
    // An action's shortcut works only once the action belongs to a widget.
    addAction(pin);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this), &QShortcut::activated, this,
            [this] { saveResultAs(); });
    canvas_->setFocus();
}

// Needs canvas_ to be set. The returned area owns the strip and its buttons, and the caller places
// it in the layout.
QWidget* EditorWindow::buildStrip()
{
    auto* area = new StripArea(this);
    auto* strip = new QWidget(area);
    // The strip keeps this height even when the area grows, so the scroll bar lies below the
    // buttons and not over them.
    strip->setFixedHeight(int(EditorGeometry::kStripHeight));
    auto* row = new QHBoxLayout(strip);
    // Narrow enough to fit the smallest window as it is; it scrolls beyond that.
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(4);

    // The strip never takes the focus, so tool keys and Ctrl+Z always reach the canvas.
    tools_ = new QButtonGroup(strip);
    tools_->setExclusive(true);
    for (const auto& info : kEditorTools) {
        auto* button = new QToolButton(strip);
        const QString tip = tr(info.tooltip);
        button->setIcon(EditorToolIcons::icon(info.tool));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setFixedWidth(32);
        // The tool's enum value serves as the button's id, so a click and selectTool() can turn
        // one into the other by a cast.
        tools_->addButton(button, int(info.tool));
        row->addWidget(button);
    }
    // kEditorTools must hold a tool with value 0. Checking the button in code emits no idClicked,
    // so the model's tool is not touched here.
    tools_->button(0)->setChecked(true);
    // A negative id would not be a tool, so it falls back to 0.
    connect(tools_, &QButtonGroup::idClicked, this, [this](int id) { selectTool(static_cast<EditorTool>(std::max(id, 0))); });

    colorButton_ = new QToolButton(strip);
    // The first swatch comes from the model, so the button and the next mark agree from the start.
    colorButton_->setIcon(EditorToolIcons::swatch(qColor(canvas_->model().color())));
    colorButton_->setToolTip(tr("Color"));
    colorButton_->setAccessibleName(tr("Color"));
    colorButton_->setFocusPolicy(Qt::NoFocus);
    colorButton_->setAutoRaise(true);
    connect(colorButton_, &QToolButton::clicked, this, &EditorWindow::chooseColor);
    row->addWidget(colorButton_);

    auto* undo = new QToolButton(strip);
    undo->setIcon(EditorToolIcons::undoIcon());
    undo->setToolTip(tr("Undo (Ctrl+Z)"));
    undo->setAccessibleName(tr("Undo"));
    undo->setFocusPolicy(Qt::NoFocus);
    undo->setAutoRaise(true);
    // Undo and redo go straight to the canvas; the window keeps no history of its own.
    connect(undo, &QToolButton::clicked, canvas_, &EditorCanvasView::undo);
    row->addWidget(undo);

    auto* redo = new QToolButton(strip);
    redo->setIcon(EditorToolIcons::redoIcon());
    redo->setToolTip(tr("Redo (Ctrl+Shift+Z)"));
    redo->setAccessibleName(tr("Redo"));
    redo->setFocusPolicy(Qt::NoFocus);
    redo->setAutoRaise(true);
    connect(redo, &QToolButton::clicked, canvas_, &EditorCanvasView::redo);
    row->addWidget(redo);

    // Takes the spare width, which parts the drawing tools from Copy and Save.
    row->addStretch(1);

    auto* copy = new QPushButton(tr("Copy"), strip);
    copy->setAccessibleName(tr("Copy"));
    copy->setToolTip(tr("Copy (Ctrl+C)"));
    copy->setFocusPolicy(Qt::NoFocus);
    connect(copy, &QPushButton::clicked, this, &EditorWindow::copyResult);
    row->addWidget(copy);

    auto* save = new QPushButton(tr("Save"), strip);
    save->setAccessibleName(tr("Save"));
    save->setToolTip(tr("Save over the file and copy to the clipboard"));
    save->setDefault(true);
    save->setFocusPolicy(Qt::NoFocus);
    connect(save, &QPushButton::clicked, this, [this] { saveResult(); });
    row->addWidget(save);
    // Done once the strip has its layout and buttons. This also makes the area watch the strip's
    // events, which StripArea::eventFilter() depends on.
    area->setWidget(strip);
    return area;
}

// Clicks and tool keys meet here. Setting the button emits no idClicked, so this does not call
// itself again; a tool without a button still reaches the model.
void EditorWindow::selectTool(EditorTool tool)
{
    if (auto* button = tools_->button(int(tool))) button->setChecked(true);
    canvas_->model().setTool(tool);
    canvas_->setFocus();
}

void EditorWindow::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(qColor(canvas_->model().color()), this, tr("Color"));
    // A cancelled dialog returns an invalid color, and the model then keeps the one it has.
    if (chosen.isValid()) {
        const QColor srgb = chosen.toRgb();
        // Alpha is fixed at 1, whatever the dialog returned.
        canvas_->model().setColor({srgb.redF(), srgb.greenF(), srgb.blueF(), 1.0});
        // Read back from the model, so the swatch shows the color the model holds.
        colorButton_->setIcon(EditorToolIcons::swatch(qColor(canvas_->model().color())));
    }
    // The dialog took the focus; without this, tool keys would not reach the canvas, even after a
    // cancel.
    canvas_->setFocus();
}

// Nothing is cached: each call renders the current marks and crop, so a caller that needs the same
// pixels twice should keep the image.
QImage EditorWindow::result() const
{
    const auto& model = canvas_->model();
    return AnnotationRenderer::render(canvas_->image(), model.annotations(), model.crop());
}

// Leaves the model's saved state alone, so closing after a copy still asks about unsaved marks.
void EditorWindow::copyResult()
{
    if (!services_.clipboard.setImage(result())) {
        services_.sounds.beep();
        showError(tr("Copy failed"), tr("The marked-up image could not be copied to the clipboard."));
        // Returns here so the capture sound does not follow the beep.
        return;
    }
    if (services_.settings.playSound()) services_.sounds.playCaptureSound();
}

// The pin receives its own rendered image and has no parent window, so later edits do not change
// it and it stays when the editor closes.
void EditorWindow::pinResult()
{
    PinWindow::pin(result(), services_.clipboard, services_.sounds, QFileInfo(path_).fileName());
}

// The title and the accessible name both follow the path, so the path is changed here and not by
// setting path_ directly.
void EditorWindow::setPath(const QString& path)
{
    path_ = path;
    setWindowTitle(tr("Edit · %1").arg(QFileInfo(path).fileName()));
    setAccessibleName(windowTitle());
}

// Nothing is written in the middle of a drag; the caller gets false and the window stays open.
bool EditorWindow::saveResult()
{
    if (canvas_->model().dragging()) return false;
    if (!writeResult(path_, true)) return false;
    // Must come before close(), or closeEvent() would find modified marks and ask about a file
    // just written.
    canvas_->model().markSaved();
    close();
    // Still valid after close(): Qt deletes a window with WA_DeleteOnClose later, from the event
    // loop.
    return true;
}

bool EditorWindow::saveResultAs()
{
    if (canvas_->model().dragging()) return false;
    // The present file's format is handed to saveAsPath() along with the chosen path; PNG stands
    // in where the present extension names no known format.
    const ImageFormat current = ImageEncoders::formatForPath(path_).value_or(ImageFormat::png);
    const QString chosen = askSaveAsPath ? askSaveAsPath(path_) : QString();
    const auto target = EditorCloseRule::saveAsPath(chosen, current);
    if (!target) return false;
    const QString absolute = QFileInfo(*target).absoluteFilePath();
    // The target need not exist, unlike for a plain save. The path changes only after the write
    // succeeds, so a failed Save As leaves the editor on its old file.
    if (!writeResult(absolute, false)) return false;
    canvas_->model().markSaved();
    setPath(absolute);
    return true;
}

// Turns the close into one step: close, stay, or save first. If the user answers Save but the file
// has been deleted, writeResult() returns false, the step becomes stay and the close is refused.
void EditorWindow::closeEvent(QCloseEvent* event)
{
    using namespace EditorCloseRule;
    Step step = onClose(canvas_->model().modified());
    if (step == Step::ask) {
        // Any drag is dropped before the box opens, so it cannot go on behind the box or reach the
        // image that is saved.
        canvas_->model().cancelDrag();
        step = afterAnswer(askSaveChanges ? askSaveChanges(QFileInfo(path_).fileName()) : Answer::cancel);
    }
    if (step == Step::saveThenClose) {
        if (writeResult(path_, true)) canvas_->model().markSaved();
        else step = Step::stay; // the error said why; the marks stay
    }
    if (step == Step::stay) {
        // An ignored event keeps the window open, and so also keeps WA_DeleteOnClose from deleting
        // it and its marks.
        event->ignore();
        canvas_->setFocus();
        return;
    }
    event->accept();
}

EditorCloseRule::Answer EditorWindow::askSaveChangesInBox(const QString& name)
{
    // Created without standard buttons because the three below carry their own captions.
    QMessageBox box(QMessageBox::Question, tr("Unsaved Changes"), tr("Save changes to %1?").arg(name),
                    QMessageBox::NoButton, this);
    box.setWindowRole(QStringLiteral("unsaved-changes"));
    box.setInformativeText(tr("Your marks are lost if you don't save them."));
    QPushButton* save = box.addButton(tr("Save"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr("Don't Save"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape and closing the box both count as Cancel, so neither can lose the marks.
    box.setEscapeButton(cancel);
    box.exec();
    // Told apart by the button object; whatever is neither Save nor Don't Save comes back as
    // cancel.
    if (box.clickedButton() == save) return EditorCloseRule::Answer::save;
    if (box.clickedButton() == discard) return EditorCloseRule::Answer::discard;
    return EditorCloseRule::Answer::cancel;
}

QString EditorWindow::askSaveAsPathInDialog(const QString& suggested)
{
    QFileDialog dialog(this, tr("Save As"), suggested);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Kept in variables because selectNameFilter() needs exactly the text given to
    // setNameFilters().
    const QString png = tr("PNG image (*.png)");
    const QString jpeg = tr("JPEG image (*.jpg *.jpeg)");
    const QString heic = tr("HEIC image (*.heic)");
    dialog.setNameFilters({png, jpeg, heic});
    // Preselects the filter of the suggested file's format, with PNG for an unknown extension.
    switch (ImageEncoders::formatForPath(suggested).value_or(ImageFormat::png)) {
    case ImageFormat::png: dialog.selectNameFilter(png); break;
    case ImageFormat::jpeg: dialog.selectNameFilter(jpeg); break;
    case ImageFormat::heic: dialog.selectNameFilter(heic); break;
    }
    // Cancelling gives an empty path, which saveResultAs() takes as no target.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// Tries the file first and the clipboard second, and returns whether the file was written; a
// failed copy alone still returns true. PNG bytes left by the write are reused for the clipboard,
// otherwise the image itself is handed over.
bool EditorWindow::writeResult(const QString& path, bool mustExist)
{
    // Rendered once, so the file and the clipboard show the same marks.
    const QImage image = result();
    const ImageFormat format = ImageEncoders::formatForPath(path).value_or(ImageFormat::png);
    const QString name = QFileInfo(path).fileName();
    // A file deleted meanwhile is not brought back from the editor's copy behind the
    // user's back; they may have meant it.
    const bool exists = !mustExist || QFileInfo::exists(path);
    // Starts as a failure, so a write that is skipped because the file is gone is reported like
    // one that failed.
    Saver::Result<Saver::WrittenFile> written = Saver::SaveError::write();
    // An encode that runs out of memory fails this save, not Glimso.
    if (exists && !finishesWithinMemory([&] {
            written = Saver::writeFileAt(image, path, format, services_.settings.lossyQuality());
        }))
        written = Saver::SaveError::write();
    // The result goes to the clipboard in every case, so a failed save loses nothing.
    const bool copied = written.ok() && !written.value().png.isEmpty()
                            ? services_.clipboard.setPngImage(written.value().png, image)
                            : services_.clipboard.setImage(image);
    if (!written.ok()) {
        services_.sounds.beep();
        // `exists` tells the two failures apart: false means the write was never tried.
        const QString why = exists ? tr("The file “%1” could not be written.").arg(name)
                                   : tr("The file “%1” no longer exists.").arg(name);
        const QString kept = copied
            ? tr("Your marks are kept, and the marked-up image is on the clipboard.")
            : tr("Your marks are kept, but the marked-up image could not be copied to the clipboard.");
        showError(tr("Save failed"), why + QLatin1Char(' ') + kept);
        return false;
    }
    // The file holds the marks, so the window may close; the user still learns the copy
    // is missing.
    if (!copied) {
        services_.sounds.beep();
        showError(tr("Copy failed"),
                  tr("The file “%1” was saved, but the marked-up image could not be copied to the clipboard.")
                      .arg(name));
    } else if (services_.settings.playSound()) {
        // Played only when both the file and the clipboard succeeded, and only if the settings
        // allow it.
        services_.sounds.playCaptureSound();
    }
    return true;
}

} // namespace glimso
