#pragma once

namespace glimso {

// When one floating thumbnail may go, and what its automatic dismissal does meanwhile.
// A drag the thumbnail started holds it: its window owns the drag, so nothing may take it
// away while the drag runs; and after a drop the window must live on, hidden, until the
// receiver has fetched the dragged data, which an X11 receiver asks for only after the
// drop (the source keeps the data until the receiver says it has finished).
class PreviewLifetime {
public:
    // What the pending automatic dismissal should do after an event.
    enum class Timer {
        keep,       // leave it as it is
        stop,       // cancel it
        afterLeave, // restart it with the short time after the pointer has left
    };

    // The pointer entered (true) or left (false) the thumbnail.
    Timer hover(bool over);
    Timer dragStarted();
    // `holdsData`: the drop was taken and the receiver may still be asking for the data.
    Timer dragEnded(bool dropped, bool holdsData);
    // The drag's data is gone (the platform let go of it).
    void dataReleased();
    // Asked to go (the timer, a click, the close button, a drop, the next capture). Final;
    // it takes effect when no drag holds the thumbnail.
    void dismiss();

    bool dragging() const { return m_dragging; }
    bool dismissed() const { return m_dismissed; }
    // Whether the window shows: until dismissed, and to the end of a drag it started.
    bool visible() const { return !m_dismissed || m_dragging; }
    // Whether the window may be destroyed: dismissed, no drag running, no data held.
    bool mayDestroy() const { return m_dismissed && !m_dragging && !m_holdsData; }

private:
    bool m_hovering = false;
    bool m_dragging = false;
    bool m_holdsData = false;
    bool m_dismissed = false;
};

} // namespace glimso
