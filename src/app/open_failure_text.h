#pragma once

#include "platform/file_viewer.h"

#include <QCoreApplication>
#include <QString>
#include <QUrl>

namespace glimso {

// What the alert says when the desktop did not open a folder or a link: what failed, why,
// and where it is, so that the user can go there by hand.
class OpenFailureText {
    Q_DECLARE_TR_FUNCTIONS(glimso::OpenFailureText)
public:
    // "Could not open the folder" or "Could not open the page".
    static QString title(const QUrl& target);
    // Why, then the folder's path or the link's address.
    static QString text(const QUrl& target, OpenFailure why);
};

} // namespace glimso
