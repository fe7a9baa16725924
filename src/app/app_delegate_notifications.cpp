// The desktop notification after a capture, and what its actions do.
#include "app/app_delegate.h"

#include "app/capture_notification.h"
#include "platform/platform.h"

#include <QUrl>

namespace glimso {

void AppDelegate::notifyCaptured(const CaptureNotice& notice)
{
    if (!platform_.notifications) return;
    const std::optional<QString> file = CaptureNotification::actionFile(notice);
    // Both callbacks hold copies, so they stay valid if run after this method has returned and
    // `notice` is gone.
    platform_.notifications->show(
        [notice](const QStringList& capabilities) { return CaptureNotification::content(notice, capabilities); },
        [self = QPointer<AppDelegate>(this), file](const QString& action) {
            // The guarded pointer turns null once the controller is destroyed, so a late click
            // does nothing; nor does one without a file.
            if (!self || !file) return;
            // "default" edits just as "edit" does; an unknown action is ignored.
            if (action == u"open")
                self->openUrl(QUrl::fromLocalFile(*file));
            else if ((action == u"edit" || action == u"default") && self->openEditorHook)
                self->openEditorHook(*file);
            else if (action == u"show" && self->platform_.fileViewer)
                self->platform_.fileViewer->reveal(*file);
        });
}

} // namespace glimso
