/*
 * Words the alert for a folder or link that could not be opened. Both functions choose between
 * folder and page wording by whether the URL is a local file, so the title and the text agree.
 */
#include "app/open_failure_text.h"

#include <QDir>

namespace glimso {

QString OpenFailureText::title(const QUrl& target)
{
    return target.isLocalFile() ? tr("Could not open the folder") : tr("Could not open the page");
}

QString OpenFailureText::text(const QUrl& target, OpenFailure why)
{
    const bool folder = target.isLocalFile();
    QString reason;
    // Without a default case, a compiler can warn when a new OpenFailure value has no wording
    // here.
    switch (why) {
    case OpenFailure::noOpener:
        reason = tr("The desktop's opener, xdg-open, is missing (it comes with the package xdg-utils).");
        break;
    case OpenFailure::nothingToOpenWith:
        reason = folder ? tr("No file manager is set up to open folders.")
                        : tr("No web browser is set up to open links.");
        break;
    case OpenFailure::notFound:
        reason = folder ? tr("The folder does not exist.") : tr("The page was not found.");
        break;
    case OpenFailure::failed:
        reason = folder ? tr("The file manager reported an error.") : tr("The web browser reported an error.");
        break;
    }
    // Folders are shown as a plain path rather than a file: URL.
    const QString where = folder ? tr("The folder is %1.").arg(QDir::toNativeSeparators(target.toLocalFile()))
                                 : tr("The address is %1.").arg(target.toString());
    return reason + u' ' + where;
}

} // namespace glimso
