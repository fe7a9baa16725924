#pragma once

#include "platform/input_service.h"

#include <functional>
#include <vector>

namespace glimso {

// A pointer and a wheel that only record. What a scroll does to the content on the fake
// screen is up to the test's callback (typically it moves a page that a display's content
// callback draws).
class FakeInputService : public InputService {
public:
    struct Scroll {
        Point at;
        int clicks = 0;    // by the wheel
        double points = 0; // by points
        friend bool operator==(const Scroll&, const Scroll&) = default;
    };

    void setPointer(std::optional<Point> position) { m_pointer = position; }
    void onScroll(std::function<void(const Scroll&)> effect) { m_effect = std::move(effect); }

    const std::vector<Point>& warps() const { return m_warps; }
    const std::vector<Scroll>& scrolls() const { return m_scrolls; }

    // A desktop that gives no synthetic input (Wayland without a way in).
    void setSynthesizesInput(bool synthesizes) { m_synthesizes = synthesizes; }
    // A desktop that scrolls by points (wlroots), and one that draws the pointer into its
    // pictures (the scrolling page then shows it where it lies).
    void setScrollsByPoints(bool byPoints) { m_byPoints = byPoints; }
    void setPointerShowsInPictures(bool shows) { m_pointerShows = shows; }
    // A desktop that asks the user before a run (the RemoteDesktop portal): its answer,
    // nothing for a grant, given at once or from the event loop after `laterMs`.
    void answerScrolling(std::optional<QString> refusal, std::optional<int> laterMs = std::nullopt)
    {
        m_refusal = std::move(refusal);
        m_answerLaterMs = laterMs;
    }
    int scrollingPrepared() const { return m_prepared; }
    int scrollingEnded() const { return m_ended; }

    std::optional<Point> pointerPosition() override { return m_pointer; }
    void warpPointer(Point to) override;
    // Like the real wheel, the pointer moves to `at` first.
    void scrollWheel(Point at, int clicks) override;
    bool synthesizesInput() const override { return m_synthesizes; }
    bool scrollsByPoints() const override { return m_byPoints; }
    void scrollPoints(Point at, double points) override;
    bool pointerShowsInPictures() const override { return m_pointerShows; }
    void prepareScrolling(std::function<void(std::optional<QString>)> ready) override;
    void endScrolling() override { ++m_ended; }

private:
    std::optional<Point> m_pointer = Point{0, 0};
    std::vector<Point> m_warps;
    std::vector<Scroll> m_scrolls;
    std::function<void(const Scroll&)> m_effect;
    bool m_synthesizes = true;
    bool m_byPoints = false;
    bool m_pointerShows = false;
    std::optional<QString> m_refusal;
    std::optional<int> m_answerLaterMs;
    int m_prepared = 0;
    int m_ended = 0;
};

} // namespace glimso
