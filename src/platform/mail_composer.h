#pragma once

#include <QString>
#include <QUrl>

namespace glimso {

// The desktop's e-mail program, for drafts the user reads, edits and sends himself.
class MailComposer {
public:
    virtual ~MailComposer() = default;

    struct Draft {
        QString to;
        QString subject;
        QString body;
        QString attachment; // a file to attach; empty for none
    };
    // Opens a new message with the draft in it; false when no mail program took it.
    virtual bool compose(const Draft& draft) = 0;
    // Hands a mailto: link to the desktop; false when nothing opened it.
    virtual bool openMailto(const QUrl& url) = 0;
};

} // namespace glimso
