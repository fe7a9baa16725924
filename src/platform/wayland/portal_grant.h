#pragma once

#include <atomic>

namespace glimso {

// What the portal last said about screenshots, shared by the screen service (which asks it
// at every capture) and the access checks. Nothing is known before the first answer: the
// first capture asks, and the portal's own dialog, where the desktop has one, decides.
class PortalGrant {
public:
    enum class State { unknown, granted, refused };

    State state() const { return m_state.load(); }
    void set(State state) { m_state.store(state); }

private:
    std::atomic<State> m_state{State::unknown};
};

} // namespace glimso
