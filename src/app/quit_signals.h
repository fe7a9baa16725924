#pragma once

#include <QObject>
#include <csignal>
#include <functional>
#include <vector>

class QSocketNotifier;

namespace glimso {

// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in a terminal) end Glimso the way
// "Quit Glimso" does instead of by the default action, which would leave the socket
// behind and drop the capture in progress. The handler only writes the signal's number
// to a pipe; the event loop reads it and calls onSignal on the main thread. A signal that
// was ignored when Glimso started stays ignored. One at a time.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    // Gives the handled signals back their default action.
    ~QuitSignals() override;

    static constexpr int handled[] = {SIGTERM, SIGINT, SIGHUP};

    std::function<void(int signal)> onSignal;

private:
    void readPipe();

    int readEnd_ = -1;
    std::vector<int> installed_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace glimso
