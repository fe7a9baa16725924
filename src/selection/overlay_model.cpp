/*
 * Gathers the rectangles that can be picked under the pointer, chooses one and turns it into the
 * final Selection. rebuild() collects the candidates, has them merged, and sets the level to the
 * default pick plus the user's own steps, which changeLevel() records. selection() applies the
 * size lock to that candidate or to a dragged rectangle, and result() decides whether a window
 * goes with it. Accessibility answers, remembered popups and focus log lines are kept between
 * rebuilds to save calls to the detector. Until the first rebuild() there are no candidates.
 */
#include "selection/overlay_model.h"

#include "core/frozen_choice.h"
#include "core/region_math.h"
#include "diagnostics/app_log.h"
#include "selection/detector.h"
#include "selection/overlay_candidates.h"
#include "selection/size_lock.h"
#include "selection/transient_popup.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace glimso {

namespace {

std::vector<Rect> rectsOf(const std::vector<Candidate>& list)
{
    std::vector<Rect> rects;
    rects.reserve(list.size());
    for (const Candidate& c : list) rects.push_back(c.rect);
    return rects;
}

// A popup remembered earlier belongs to this pick again when it is under the pointer or
// close around the window, lies within the window, and is not already offered.
bool rememberedPopupFits(const Rect& popup, Point mouse, const Rect& clip,
                         const std::vector<Rect>& frozenRects)
{
    // A negative inset grows the rectangle. For a window from 0 to 300, a popup from 40 to 260
    // grows to -10 to 310 and so counts as close around it.
    const bool near = popup.contains(mouse) || popup.insetBy(-50, -50).contains(clip);
    if (!near || !clip.insetBy(-2, -2).contains(popup)) return false;
    return std::none_of(frozenRects.begin(), frozenRects.end(), [&](const Rect& r) {
        return RegionMath::nearlySame(r, popup, 6);
    });
}

// The pointer position as the log shows it: whole points, cut towards zero.
QString truncated(double v)
{
    // Tested first because clamp lets NaN through, and converting NaN to an integer is undefined.
    // The clamp limit lies just inside the qint64 range, so infinities convert as well.
    if (std::isnan(v)) return QStringLiteral("0");
    return QString::number(qint64(std::trunc(std::clamp(v, -9e18, 9e18))));
}

} // namespace

// Keeps a reference to the detector, which must outlive the model. Nothing is queried here.
OverlayModel::OverlayModel(Detector& detector, Inputs inputs)
    : log([](const QString& line) { AppLog::info(QStringLiteral("detect"), line); })
    , m_detector(detector)
    , m_in(std::move(inputs))
{
}

// False until the first query. The distance is taken from the point of that query, not from the
// previous pointer position, so small moves add up: (1,1) away is about 1.4 and reuses the answer,
// (2,0) away asks again.
bool OverlayModel::canReuseAX() const
{
    return m_lastHitPoint
        && std::hypot(m_lastHitPoint->x - m_mouse.x, m_lastHitPoint->y - m_mouse.y) < 2;
}

// With axCached the elements of the last query are used as they stand, otherwise a hovered window
// is queried anew. The revision is not bumped here, so the caller has to redraw, as
// setVisualRects() does.
void OverlayModel::rebuild(bool axCached)
{
    const Rect& bounds = m_in.bounds;
    std::vector<Candidate> list;
    list.reserve(2 + m_cachedAX.size() + m_seenTransient.size() + m_visualRects.size()
                 + m_in.menus.size());
    // Added unconditionally, so the merge never receives an empty list; the code after it indexes
    // the result without a check.
    list.push_back({bounds, QCoreApplication::translate("OverlayModel", "Full screen"), false, false,
                    QStringLiteral("screen"), {}, {}});

    m_hovered.reset();
    // Windows come front to back, so the first hit is the topmost one.
    for (const WindowInfo& w : m_in.windows)
        if (w.rect.contains(m_mouse)) {
            m_hovered = w;
            break;
        }

    // Only the part on this display is offered: on a screen ending at 1920, a window from 1800 to
    // 2100 becomes 1800 to 1920.
    const Rect clip = m_hovered ? m_hovered->rect.intersected(bounds) : Rect::null();
    if (!clip.isNull()) {
        list.push_back({clip, QCoreApplication::translate("OverlayModel", "Window · %1").arg(m_hovered->owner),
                        false, false, QStringLiteral("window"), {}, {}});
        // Has to run before the lines below, since it replaces m_cachedAX and may add to
        // m_seenTransient, and both are read next.
        if (!axCached) queryAccessibility(m_hovered->pid, clip);
        list.insert(list.end(), m_cachedAX.begin(), m_cachedAX.end());

        std::vector<Rect> frozenRects;
        // Only frozen-only entries can rule out a remembered popup; an ordinary element in the
        // same place does not.
        for (const Candidate& c : list)
            if (c.frozenOnly) frozenRects.push_back(c.rect);
        for (const Candidate& s : m_seenTransient)
            if (rememberedPopupFits(s.rect, m_mouse, clip, frozenRects)) {
                // The list gets a copy, so the new source shows up in this rebuild only and the
                // remembered entry keeps its own.
                list.push_back(s);
                list.back().source = QStringLiteral("kept");
            }

        const Rect around = clip.insetBy(-2, -2);
        const QString detected = QCoreApplication::translate("OverlayModel", "Detected area"); // once: translating is not free
        for (const Rect& v : m_visualRects)
            if (v.contains(m_mouse) && around.contains(v))
                list.push_back({v, detected,
                                OverlayCandidates::visionPreferred(v, clip), false,
                                QStringLiteral("vision"), {}, {}});
    } else if (m_in.windows.empty()) {
        // Nothing tells the windows apart (Wayland outside KWin): the areas found in the
        // frozen screen are the candidates, anywhere on it.
        const QString detected = QCoreApplication::translate("OverlayModel", "Detected area");
        for (const Rect& v : m_visualRects)
            if (v.contains(m_mouse) && bounds.contains(v))
                list.push_back({v, detected, false, false, QStringLiteral("vision"), {}, {}});
    }

    // Menus are checked whether or not a window is under the pointer.
    for (const WindowInfo& m : m_in.menus) {
        const Rect c = m.rect.intersected(bounds);
        if (c.isNull() || !c.contains(m_mouse)) continue;
        // result() tests for the same owner name. Other entries are labelled with their owner and
        // get the source "menubar".
        const bool popupMenu = m.owner == QLatin1String("Menu");
        list.push_back({c.integral(), popupMenu ? QCoreApplication::translate("OverlayModel", "Menu") : m.owner,
                        popupMenu, true,
                        popupMenu ? QStringLiteral("menu") : QStringLiteral("menubar"), {}, {}});
    }

    auto merged = OverlayCandidates::sortAndMerge(std::move(list));
    m_candidates = std::move(merged.kept);
    const auto pick = OverlayCandidates::defaultPick(m_candidates, m_deepest);
    const Rect& defaultRect = m_candidates[pick.index].rect;
    // Compares rectangles, not indexes, because an index can shift when other candidates come or
    // go. While the default stays the same, the user's steps survive pointer moves; a new default
    // drops them and is logged once.
    if (!m_lastDefaultRect || *m_lastDefaultRect != defaultRect) {
        m_userOffset = 0;
        m_lastDefaultRect = defaultRect;
        logCandidates(pick.index, pick.reason, merged.merges);
    }
    // Default 2 with offset 1 gives level 3. If the list has shrunk to three entries the level
    // stops at 2, but the offset stays and counts again once the list grows.
    const qint64 wanted = qint64(pick.index) + m_userOffset;
    m_level = int(std::min(qint64(m_candidates.size()) - 1, std::max<qint64>(0, wanted)));
}

// Reads the focus chain once per application, then the elements under the pointer, and
// remembers the popups among them for the rest of the pick.
void OverlayModel::queryAccessibility(int pid, const Rect& clip)
{
    // insert() reports true only for a process id not seen before, so the focus chain seeds popups
    // once per application.
    if (m_seededPids.insert(pid).second) {
        std::vector<TransientPopup::FocusEntry> chain;
        for (const FocusedElement& e : m_detector.focusedElements(pid))
            chain.push_back({e.role, e.frame});
        // mid(2) cuts the first two letters off the role for the label: "AXPopover" becomes
        // "Popover".
        for (const auto& [rect, role] : TransientPopup::fromFocusChain(chain, clip))
            if (TransientPopup::isNew(rect, rectsOf(m_seenTransient)))
                m_seenTransient.push_back({rect, role.mid(2), true, true,
                                           QStringLiteral("focus"), role, std::nullopt});
    }

    m_cachedAX = m_detector.axChain(m_mouse, pid, clip);
    // Recorded together with the answer, since canReuseAX() judges the cache by this point.
    m_lastHitPoint = m_mouse;

    std::vector<TransientPopup::Item> items;
    items.reserve(m_cachedAX.size());
    for (const Candidate& c : m_cachedAX) items.push_back({c.rect, c.role});
    // The focused frames are passed as a function, so the detector is asked for them only if
    // floatingIndex calls it. Items match m_cachedAX one to one, which lets the returned index be
    // used on it.
    const auto floating = TransientPopup::floatingIndex(
        items, clip, [&] { return m_detector.focusedFrames(pid); });
    if (floating && *floating < m_cachedAX.size()) {
        m_cachedAX[*floating].preferred = true;
        m_cachedAX[*floating].source = QStringLiteral("ax-focus");
    }

    // Runs after the floating element is marked, because "ax-focus" is one of the two ways to
    // qualify here.
    for (Candidate& c : m_cachedAX) {
        if (c.role != QLatin1String("AXPopover") && c.source != QLatin1String("ax-focus"))
            continue;
        c.frozenOnly = true;
        // The remembered rectangles are collected afresh on each pass, so a popup stored a moment
        // ago counts too. The flag is set first so that the stored copy carries it.
        if (TransientPopup::isNew(c.rect, rectsOf(m_seenTransient))) m_seenTransient.push_back(c);
    }
}

void OverlayModel::changeLevel(int delta)
{
    // Nothing to step through before the first rebuild.
    if (m_candidates.empty()) return;
    const qint64 last = qint64(m_candidates.size()) - 1;
    const int newLevel = int(std::min(last, std::max<qint64>(0, qint64(m_level) + delta)));
    // Adds the steps really taken, not delta. At level 3 of five entries, +4 moves to level 4 and
    // adds 1, so a single step back takes effect at once.
    m_userOffset += newLevel - m_level;
    m_level = newLevel;
    redraw();
    const Candidate& c = m_candidates[m_level];
    say(QStringLiteral("level -> #") + QString::number(m_level) + u' ' + c.source + u' '
        + c.label + u' ' + Detector::fmt(c.rect) + QStringLiteral(" (offset ")
        + QString::number(m_userOffset) + QStringLiteral(" from the auto-pick)"));
}

// A dragged rectangle wins over the level. The range check covers the time before the first
// rebuild, when the level is 1 and the list empty. The size lock applies to both kinds.
std::optional<Rect> OverlayModel::selection() const
{
    std::optional<Rect> base = m_dragRect;
    if (!base && m_level >= 0 && m_level < int(m_candidates.size()))
        base = m_candidates[m_level].rect;
    if (!base) return std::nullopt;
    return applySizeLock(*base, m_in.sizeLock, m_in.lastSize, m_in.bounds);
}

std::optional<Selection> OverlayModel::result() const
{
    const auto sel = selection();
    if (!sel) return std::nullopt;
    const bool frozenPick = !m_dragRect && m_level >= 0 && m_level < int(m_candidates.size())
        && m_candidates[m_level].frozenOnly;

    std::vector<Rect> openMenus;
    for (const WindowInfo& m : m_in.menus)
        if (m.owner == QLatin1String("Menu")) openMenus.push_back(m.rect);
    // Remembered popups count as open even when something else was picked, because the selection
    // may still touch them.
    for (const Candidate& s : m_seenTransient) openMenus.push_back(s.rect);

    // Past this test m_hovered is known to be set, which the dereference below depends on.
    if (m_dragRect || frozenPick || FrozenChoice::mustUseFrozen(*sel, openMenus) || !m_hovered)
        return Selection{*sel, std::nullopt};
    // A clean window capture only when the selection stays within the window.
    if (m_hovered->rect.intersected(m_in.bounds).insetBy(-2, -2).contains(*sel))
        return Selection{*sel, m_hovered};
    return Selection{*sel, std::nullopt};
}

void OverlayModel::setVisualRects(std::vector<Rect> rects)
{
    m_visualRects = std::move(rects);
    // New areas do not make the accessibility answer stale, so it is asked for again only if the
    // pointer has moved away.
    rebuild(canReuseAX());
    redraw();
    if (m_active)
        say(QStringLiteral("vision done: ") + QString::number(m_visualRects.size())
            + QStringLiteral(" rects, under cursor: ") + visionUnderCursor());
}

// One line per call, so that a wrong pick can be read back from a problem report.
void OverlayModel::logCandidates(int chosen, const QString& reason, const QStringList& merged)
{
    // rebuild() calls this before it updates m_level, so the default pick comes in as an argument
    // and m_level must not be read here. m_candidates has to be the merged list already, since
    // chosen indexes it.
    const Candidate& c = m_candidates[chosen];
    const QString app = m_hovered
        ? m_hovered->owner + QStringLiteral(" pid ") + QString::number(m_hovered->pid)
        : QStringLiteral("none");
    // After a rebuild from the cache this is the status of the earlier query.
    const QString ax = m_hovered ? m_detector.lastAXStatus() : QStringLiteral("not asked");
    say(QStringLiteral("auto-pick #") + QString::number(chosen) + u' ' + c.source + u' ' + c.label
        + u' ' + Detector::fmt(c.rect) + QStringLiteral(" reason: ") + reason
        + QStringLiteral("; cursor ") + truncated(m_mouse.x) + u',' + truncated(m_mouse.y)
        + QStringLiteral("; app ") + app + QStringLiteral("; ax ") + ax + QStringLiteral("; ")
        + QString::number(m_candidates.size()) + QStringLiteral(" candidates, ")
        + QString::number(m_visualRects.size()) + QStringLiteral(" vision rects on screen"));

    for (int i = 0; i < int(m_candidates.size()); ++i) {
        const Candidate& k = m_candidates[i];
        QString line =
            QStringLiteral("  #") + QString::number(i) + u' ' + k.source + u' ' + k.label;
        if (k.role) line += u' ' + *k.role + u'/' + k.subrole.value_or(QStringLiteral("-"));
        QStringList tags;
        if (k.preferred) tags << QStringLiteral("preferred");
        if (k.frozenOnly) tags << QStringLiteral("frozen-only");
        if (i == chosen) tags << QStringLiteral("CHOSEN");
        say(line + u' ' + Detector::fmt(k.rect) + u' ' + tags.join(u' '));
    }
    for (const QString& m : merged) say(QStringLiteral("  merged duplicate: ") + m);
    if (m_hovered) {
        for (const QString& s : m_detector.lastAXSkipped())
            say(QStringLiteral("  ax skipped: ") + s);
        // Looked up first because emplace would evaluate focusedChain() even for an application
        // already stored.
        auto logged = m_focusLog.find(m_hovered->pid);
        if (logged == m_focusLog.end())
            logged = m_focusLog.emplace(m_hovered->pid, m_detector.focusedChain(m_hovered->pid)).first;
        for (const QString& f : logged->second)
            say(QStringLiteral("  focused: ") + f);
    }
    say(QStringLiteral("  vision under cursor: ") + visionUnderCursor());
}

QString OverlayModel::visionUnderCursor() const
{
    QStringList under;
    // Tests the pointer alone, so the log can name areas that rebuild() left out for reaching
    // beyond the window.
    for (const Rect& v : m_visualRects)
        if (v.contains(m_mouse)) under << Detector::fmt(v);
    return under.isEmpty() ? QStringLiteral("none") : under.join(QStringLiteral(" | "));
}

void OverlayModel::say(const QString& line) const
{
    // The callback can be replaced by an empty one, and calling an empty std::function throws.
    if (log) log(line);
}

} // namespace glimso
