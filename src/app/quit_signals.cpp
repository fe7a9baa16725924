/*
 * Carries process signals into the Qt event loop through a non-blocking pipe, which must exist
 * before the handlers are installed and outlast them.
 */
#include "app/quit_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace glimso {

namespace {

// At file scope because a signal handler receives no object pointer; -1 while no pipe is open.
int writeEnd = -1;

void onQuitSignal(int signal)
{
    // write() may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // Async-signal-safe; a full pipe already holds enough to wake the loop.
    const ssize_t written = ::write(writeEnd, &number, 1);
    (void)written;
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return; // the default actions stay
    readEnd_ = ends[0];
    writeEnd = ends[1];
    notifier_ = new QSocketNotifier(qintptr(readEnd_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readPipe);

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls that can be restarted resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : handled) {
        // A signal ignored on the way in stays ignored, as `nohup glimso` asks.
        struct sigaction inherited {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
        installed_.push_back(signal);
    }
}

QuitSignals::~QuitSignals()
{
    if (readEnd_ < 0) return;
    // Default actions return before the pipe closes, so later signals do not write to a closed
    // descriptor.
    for (const int signal : installed_) ::signal(signal, SIG_DFL);
    delete notifier_;
    ::close(readEnd_);
    ::close(writeEnd);
    writeEnd = -1;
}

void QuitSignals::readPipe()
{
    unsigned char numbers[16];
    ssize_t n;
    // Drains the pipe; O_NONBLOCK makes the last read fail instead of blocking the loop.
    while ((n = ::read(readEnd_, numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            if (onSignal) onSignal(numbers[i]);
}

} // namespace glimso
