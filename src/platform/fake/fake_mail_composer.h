#pragma once

#include "platform/mail_composer.h"

#include <QList>

namespace glimso {

// Records the drafts and links it is given; tests say whether a mail program takes them.
class FakeMailComposer : public MailComposer {
public:
    bool composes = true;
    bool opensMailto = true;
    QList<Draft> drafts;
    QList<QUrl> mailtos;

    bool compose(const Draft& draft) override
    {
        drafts << draft;
        return composes;
    }
    bool openMailto(const QUrl& url) override
    {
        mailtos << url;
        return opensMailto;
    }
};

} // namespace glimso
