#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace glimso {

// Holds back the Qt messages `matches` picks for as long as it lives and passes every
// other message on to the handler that was in place. For library chatter that Glimso
// reports better itself (one log line instead of a warning per value on stderr).
// Filters nest; messages from other threads meanwhile are only passed on if they do not
// match.
class ScopedMessageFilter {
public:
    using Matcher = std::function<bool(QtMsgType type, const QString& message)>;

    explicit ScopedMessageFilter(Matcher matches);
    ~ScopedMessageFilter();
    ScopedMessageFilter(const ScopedMessageFilter&) = delete;
    ScopedMessageFilter& operator=(const ScopedMessageFilter&) = delete;

    // How many messages were held back so far.
    int heldBack() const;

private:
    friend struct MessageFilterChain;
    Matcher matches_;
    int heldBack_ = 0;
    ScopedMessageFilter* outer_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

} // namespace glimso
