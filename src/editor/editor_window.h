#pragma once

#include "editor/editor_close_rule.h"
#include "editor/editor_tool.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QButtonGroup;
class QToolButton;

namespace glimso {

class AppSettings;
class Clipboard;
class EditorCanvasView;
class SoundService;

// What an editor needs of the resident process.
struct EditorServices {
    AppSettings& settings;
    Clipboard& clipboard;
    SoundService& sounds;
};

// One file's editor: the tool strip over the canvas. Save writes the marked-up image over
// the file, in the file's own format, atomically; a failed save says why and keeps the
// window and its marks. Save As writes a new file, in the format its extension names, and
// the editor goes on with that file. Closing a window whose marks are not saved asks
// first. The window deletes itself when closed.
class EditorWindow : public QWidget {
    Q_OBJECT
public:
    // The file's first image, in Glimso's pixel format; nothing, with `error`, when the file
    // cannot be read as an image or is too large to edit. The error says what is wrong,
    // never where: the caller knows the path, and a log line must not hold it.
    static std::optional<QImage> readImage(const QString& path, QString* error);

    // Opens an editor on the file, shown and active; null (with `error`) when it is not
    // an image.
    static EditorWindow* open(const QString& path, EditorServices services, QString* error = nullptr);

    EditorWindow(const QString& path, QImage image, EditorServices services);

    const QString& path() const { return path_; }
    EditorCanvasView& canvas() { return *canvas_; }
    void selectTool(EditorTool tool);

    // The image with the marks and the crop, as Copy and Save write it.
    QImage result() const;
    void copyResult();
    // "Pin to Screen" (Ctrl+P): the marked-up image in a pin window over the desktop.
    void pinResult();
    // True when the file was written (the window then closes).
    bool saveResult();
    // True when a new file was written; the window then edits it.
    bool saveResultAs();

    // Shows why a save or a copy failed; a message box by default.
    std::function<void(const QString& title, const QString& message)> showError;
    // Asks "Save changes to NAME?"; a message box by default.
    std::function<EditorCloseRule::Answer(const QString& name)> askSaveChanges;
    // Asks where Save As writes, starting from `suggested`; empty when cancelled. A file
    // dialog by default.
    std::function<QString(const QString& suggested)> askSaveAsPath;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildStrip();
    void chooseColor();
    // Writes the result to `path` and copies it; says why when that fails.
    bool writeResult(const QString& path, bool mustExist);
    EditorCloseRule::Answer askSaveChangesInBox(const QString& name);
    QString askSaveAsPathInDialog(const QString& suggested);
    void setPath(const QString& path);

    QString path_;
    EditorServices services_;
    EditorCanvasView* canvas_ = nullptr;
    QButtonGroup* tools_ = nullptr;
    QToolButton* colorButton_ = nullptr;
};

} // namespace glimso
