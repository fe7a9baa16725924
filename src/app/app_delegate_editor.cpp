/*
 * Opens image files in editor windows or pins them over the desktop. openEditor and pinImage do
 * the work, log a failure and hand its reason back through `error`; runEdit and runPin wrap them
 * and turn that text into a command's reply. The windows opened are not kept in the controller.
 */
#include "app/app_delegate.h"

#include "diagnostics/app_log.h"
#include "editor/editor_window.h"
#include "editor/pin_window.h"
#include "platform/platform.h"

namespace glimso {

bool AppDelegate::openEditor(const QString& path, QString* error)
{
    QString why;
    EditorWindow* window = EditorWindow::open(path, {settings_, *platform_.clipboard, *platform_.sounds}, &why);
    if (!window) {
        // The log says what went wrong; the path is for the one who asked.
        AppLog::info(QStringLiteral("editor"), QStringLiteral("no editor opened: ") + why);
        // The caller gets the reason, then the path, as in "reason: /tmp/a.png"; with a null
        // `error` only the log line remains.
        if (error) *error = why + QStringLiteral(": ") + path;
        return false;
    }
    return true;
}

EditReply AppDelegate::runEdit(const QString& path)
{
    QString error;
    if (openEditor(path, &error)) return {};
    return EditReply::failed(error, true);
}

bool AppDelegate::pinImage(const QString& path, QString* error)
{
    QString why;
    if (PinWindow::open(path, *platform_.clipboard, *platform_.sounds, &why)) return true;
    AppLog::info(QStringLiteral("pin"), QStringLiteral("nothing pinned: ") + why);
    if (error) *error = why + QStringLiteral(": ") + path;
    return false;
}

EditReply AppDelegate::runPin(const QString& path)
{
    QString error;
    if (pinImage(path, &error)) return {};
    return EditReply::failed(error, true);
}

} // namespace glimso
