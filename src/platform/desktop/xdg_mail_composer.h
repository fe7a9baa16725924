#pragma once

#include "platform/mail_composer.h"

namespace glimso {

// Drafts through xdg-email (xdg-utils), which knows the desktop's mail program and can
// attach a file; mailto: links through xdg-open.
class XdgMailComposer : public MailComposer {
public:
    bool compose(const Draft& draft) override;
    bool openMailto(const QUrl& url) override;
};

} // namespace glimso
