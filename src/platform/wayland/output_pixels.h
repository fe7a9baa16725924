#pragma once

#include <QSize>
#include <QString>
#include <map>
#include <memory>
#include <mutex>

namespace glimso {

// Each output's size in the compositor's own pixels (its current mode, turned as the output
// is shown), by the output's name (the connector, as Qt's screen names it). Qt gives a
// screen's size in points and a whole-number device pixel ratio, which is neither the true
// density of a fractionally scaled output nor, on a compositor that lays its outputs out in
// pixels (mutter without fractional scaling), the size of the surfaces on it: the mode
// tells both apart. A connection of its own, whose round trips never wait behind Qt's.
class OutputPixels {
public:
    // Nothing when no compositor answers.
    static std::unique_ptr<OutputPixels> connect();
    ~OutputPixels();

    // The outputs as the compositor describes them now (one round trip); those that do not
    // say their name are left out.
    std::map<QString, QSize> sizes();

    struct State;

private:
    explicit OutputPixels(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
    std::mutex m_mutex;
};

} // namespace glimso
