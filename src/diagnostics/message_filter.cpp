/*
 * Puts one shared handler in front of Qt's and offers each message to the live filters, newest
 * first. The first filter that matches counts the message and drops it. One mutex guards the chain
 * and the counters. Filters must be destroyed in reverse order of creation, because each
 * destructor puts back what its own constructor replaced.
 */
#include "diagnostics/message_filter.h"

#include <QMutex>
#include <QMutexLocker>

namespace glimso {

// The innermost live filter; Qt has one process-wide handler, so the filters form a chain.
struct MessageFilterChain {
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static ScopedMessageFilter*& innermost()
    {
        static ScopedMessageFilter* filter = nullptr;
        return filter;
    }

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QtMessageHandler passOn = nullptr;
        {
            QMutexLocker lock(&mutex());
            ScopedMessageFilter* filter = innermost();
            // The matcher runs with the mutex held, so it must not call heldBack() or create a
            // filter: the mutex is not recursive.
            for (ScopedMessageFilter* f = filter; f; f = f->outer_) {
                if (f->matches_(type, message)) {
                    ++f->heldBack_;
                    return;
                }
            }
            // The handler the outermost filter replaced.
            for (ScopedMessageFilter* f = filter; f; f = f->outer_) passOn = f->previous_;
        }
        // Called after the lock is released, so a slow handler does not hold up other threads'
        // messages.
        if (passOn) passOn(type, context, message);
    }
};

ScopedMessageFilter::ScopedMessageFilter(Matcher matches) : matches_(std::move(matches))
{
    QMutexLocker lock(&MessageFilterChain::mutex());
    outer_ = MessageFilterChain::innermost();
    MessageFilterChain::innermost() = this;
    previous_ = qInstallMessageHandler(&MessageFilterChain::handle);
}

ScopedMessageFilter::~ScopedMessageFilter()
{
    QMutexLocker lock(&MessageFilterChain::mutex());
    MessageFilterChain::innermost() = outer_;
    qInstallMessageHandler(previous_);
}

int ScopedMessageFilter::heldBack() const
{
    QMutexLocker lock(&MessageFilterChain::mutex());
    return heldBack_;
}

} // namespace glimso
