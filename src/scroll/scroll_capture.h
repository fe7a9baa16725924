#pragma once

#include "core/frozen_display.h"
#include "core/geometry.h"
#include "platform/hotkey_service.h"
#include "scroll/row_signature.h"
#include "scroll/stitched_page.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <functional>
#include <optional>

namespace glimso {

class InputService;
class ScreenService;

// One scrolling capture: takes a picture of the area, turns the wheel under its centre,
// waits, takes the next picture, finds how far the content moved, and so on until the
// content stops moving, the frames stop matching, Esc is pressed or 30 frames are taken;
// then joins the frames into one tall image.
//
// An X11 wheel notch moves content by as much as the application likes, so the first
// scroll is one notch whose shift is measured; every later scroll turns as many notches as
// come closest to 0.6 of the area's height and expects their measured shift. Where the
// desktop scrolls by points (Wayland), the first scroll asks for a sixteenth of that
// step and expects it exactly; the application may still multiply it (foot by 3, a Qt
// scroll area by 6, GTK 3 by 10 or more), so its shift is measured all the same, and later
// scrolls ask for what moves 0.6 of the height: the step itself where a point moves a
// point.
// Content that repeats matches itself at many offsets: the scroll then picks the one it
// can have made, later scrolls stay shorter than one repetition, and where it cannot tell
// the run gives up rather than join a guess. Where the pointer shows in the pictures, it
// waits beside the area while they are taken. Main thread; the waits return to the event
// loop.
class ScrollCapture : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFrames = 30;
    static constexpr int kMinOverlap = 40;     // rows two frames must share
    static constexpr double kTolerance = 4.0;  // mean difference per sample
    static constexpr int kWaitMs = 350;        // for the application to scroll and repaint
    static constexpr double kStepShare = 0.6;  // of the area's height, per scroll
    static constexpr double kMinStep = 40;     // points
    static constexpr int kCalibrationClicks = 1;
    // More than one notch moves content in the toolkits Glimso meets (GTK on a tall view,
    // the largest, about 100): the measuring notch cannot have moved further.
    static constexpr double kMaxNotchPoints = 150;
    // A notch this large is common (GTK 71, browsers up to about 100): an area that leaves
    // less room than this above the shared rows may be too low for the wheel.
    static constexpr double kLargeNotchPoints = 100;
    // The most an application is taken to multiply a distance in points by: foot 3, a Qt
    // scroll area 6 (it makes notches of them), a GTK 3 view by more the taller it is (10
    // at 1000 points).
    static constexpr double kMaxPointsMultiplier = 16;
    // How far beside the area the pointer waits: clear of the largest pointer images.
    static constexpr double kParkingMargin = 64;

    struct Services {
        ScreenService& screens;
        InputService& input;
        HotKeyService& keys;
    };

    // `rect`: the area, global points; `display`: the display it lies on (its frozen image
    // gives the scale).
    ScrollCapture(const Rect& rect, const FrozenDisplay& display, Services services, QObject* parent = nullptr);
    // Destroyed during a run, it still gives back Escape and the pointer.
    ~ScrollCapture() override;

    // Starts the run. `finished` is called once, when it ends: the joined image, the first
    // frame alone, or nothing when not even one frame could be taken.
    void run(std::function<void(std::optional<QImage>)> finished);
    // As Esc: the round in progress completes, no other begins.
    void stop() { m_stopped = true; }
    // Set when the first two frames could not be matched (read after the run).
    bool noOverlap() const { return m_noOverlap; }
    // With noOverlap: the area is so low that one ordinary notch may scroll further than
    // two frames can overlap, which is the likelier reason.
    bool tooLow() const { return m_tooLow; }
    // Set when the first two frames matched at several offsets that the wheel could all
    // have made (the content repeats): nothing trustworthy can be joined.
    bool repeats() const { return m_repeats; }
    // After each stored frame, with the number of frames so far.
    std::function<void(int frames)> onFrame;
    // Between a scroll and the next picture; tests shorten it. GLIMSO_SCROLL_WAIT_MS may
    // lengthen it (up to 5 s), for checks from outside that act between two pictures.
    int waitMs = defaultWaitMs();
    static int defaultWaitMs();

    // The scroll distance in points: 0.6 of the height, at least 40, without fraction.
    static int stepPoints(double height);
    // The notches whose shift comes closest to `targetPixels`, at least 1, and no more
    // than keep `maxPixels` (the largest shift that still leaves the minimum overlap).
    static int clicksFor(double pixelsPerClick, double targetPixels, int maxPixels);
    // The most `clicks` notches of `pixelsPerClick` can move content, with a pixel of
    // rounding a notch (and per point at `scale`).
    static int reachOf(int clicks, double pixelsPerClick, double scale);
    // `clicks`, fewer where needed (down to one) so that their reach stays below `period`:
    // then only one repetition of the content lies within what the wheel can do.
    static int clicksWithin(int clicks, double pixelsPerClick, double scale, std::optional<int> period);

    // The same for scrolls by points. The first asks for a sixteenth of the step, and no
    // more than a sixteenth of `maxPixels` (at `scale`): an application that multiplies
    // by up to 16 still leaves the frames an overlap.
    static int firstPoints(int stepPoints, int maxPixels, double scale);
    // The points whose shift comes closest to `targetPixels`, at least 1, and no more than
    // keep `maxPixels`.
    static int pointsFor(double pixelsPerPoint, double targetPixels, int maxPixels);
    // The most `points` can move content: a quarter more (an application rounds to its
    // lines and carries the rest), and a pixel or two.
    static int pointsReach(int points, double pixelsPerPoint, double scale);
    // `points`, fewer where needed (down to one) so that their reach stays below `period`.
    static int pointsWithin(int points, double pixelsPerPoint, double scale, std::optional<int> period);
    // Where the pointer waits while pictures of `area` are taken: where it was (`pointer`),
    // unless that is on or near the area; else beside the area on `display` (right, left,
    // below, above); nothing when the area leaves no room there.
    static std::optional<Point> parkingPlace(const Rect& area, const Rect& display, std::optional<Point> pointer);

private:
    void round();
    void end();
    void giveBack();
    std::optional<QImage> grab();
    // The next scroll's distance, in the input's unit, and the scroll itself.
    int nextAmount(int frameHeight) const;
    void scroll(int amount);

    Rect m_rect;
    FrozenDisplay m_display;
    Services m_services;
    double m_scale = 1;
    Point m_centre;
    std::optional<Point> m_pointer; // where the pointer was before the run
    std::optional<Point> m_parking; // where it waits while pictures are taken, if it must
    bool m_byPoints = false;        // scrolls by points, else by notches
    std::optional<HotKeyService::Reference> m_escape;
    std::function<void(std::optional<QImage>)> m_finished;

    StitchedPage m_page;
    std::optional<RowSignature> m_previous; // only the last frame's: a few KiB
    std::optional<double> m_pixelsPerUnit;  // of a notch or a point, measured by the first comparison
    std::optional<int> m_period;            // of the content, once it was seen to repeat
    int m_lastAmount = 0; // notches or points
    int m_rounds = 0;
    bool m_running = false;
    bool m_stopped = false;
    bool m_noOverlap = false;
    bool m_tooLow = false;
    bool m_repeats = false;
    QElapsedTimer m_clock;
    qint64 m_waitedMs = 0;
};

} // namespace glimso
