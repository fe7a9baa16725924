/*
 * Works out, from the text of .portal files and from what the desktop offers, which portal back
 * end can answer a screenshot request. parse() and desktopNames() turn raw text into the values
 * the rest compares; screenshotTakers() filters the back ends through missingFor() and orders
 * them, and judge() makes a verdict with a reason of that. What a back end needs is looked up by
 * bus name in one table. Nothing here keeps state or asks the desktop: callers pass everything in.
 */
#include "platform/wayland/portal_back_ends.h"

#include <algorithm>

namespace glimso::PortalBackEnds {

namespace {

enum class Needs { gnomeShell, kwin, screencopy };

struct Known {
    const char* busName;
    Needs needs;
    const char* what; // the needed thing, for the log
};

// The back ends that take screenshots through their compositor's own service.
constexpr Known kKnown[] = {
    {"org.freedesktop.impl.portal.desktop.gnome", Needs::gnomeShell, "GNOME Shell"},
    {"org.freedesktop.impl.portal.desktop.kde", Needs::kwin, "KWin"},
    {"org.freedesktop.impl.portal.desktop.wlr", Needs::screencopy, "a wlroots compositor"},
    {"org.freedesktop.impl.portal.desktop.hyprland", Needs::screencopy, "a wlroots compositor"},
};

// Null for a bus name outside the table, which missingFor() takes as nothing missing and
// asksNobody() as false. The pointer is into the constant table, so it stays valid.
const Known* knownOf(const BackEnd& backEnd)
{
    for (const Known& k : kKnown)
        if (backEnd.busName == QLatin1String(k.busName)) return &k;
    return nullptr;
}

QStringList listOf(const QString& value)
{
    QStringList items;
    for (const QString& item : value.split(u';', Qt::SkipEmptyParts))
        if (const QString trimmed = item.trimmed(); !trimmed.isEmpty()) items << trimmed;
    return items;
}

bool madeFor(const BackEnd& backEnd, const QString& desktop)
{
    return backEnd.useIn.contains(desktop);
}

} // namespace

std::optional<BackEnd> parse(const QString& file, const QString& text)
{
    BackEnd backEnd;
    backEnd.file = file;
    bool inPortal = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            // Keys count only under [portal]; any other header switches them off until [portal]
            // comes again.
            inPortal = line == QLatin1String("[portal]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inPortal || equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // A key given twice keeps its last value. UseIn is lowered because desktopNames() lowers
        // its names too and madeFor() compares exactly.
        if (key == QLatin1String("DBusName"))
            backEnd.busName = value;
        else if (key == QLatin1String("Interfaces"))
            backEnd.interfaces = listOf(value);
        else if (key == QLatin1String("UseIn"))
            backEnd.useIn = listOf(value.toLower());
    }
    if (backEnd.busName.isEmpty()) return std::nullopt;
    return backEnd;
}

QStringList desktopNames(const QString& currentDesktop)
{
    QStringList names;
    for (const QString& name : currentDesktop.toLower().split(u':', Qt::SkipEmptyParts))
        if (!names.contains(name)) names << name;
    return names;
}

bool canTakeScreenshots(const BackEnd& backEnd, const Desktop& desktop) { return missingFor(backEnd, desktop).isEmpty(); }

QString missingFor(const BackEnd& backEnd, const Desktop& desktop)
{
    const Known* known = knownOf(backEnd);
    if (!known) return {};
    bool there = true;
    switch (known->needs) {
    case Needs::gnomeShell: there = desktop.gnomeShellScreenshot; break;
    case Needs::kwin: there = desktop.kwin; break;
    // Not known counts as there: only a definite no rules these back ends out.
    case Needs::screencopy: there = desktop.screencopy.value_or(true); break;
    }
    return there ? QString() : QStringLiteral("%1 needs %2").arg(backEnd.file, QLatin1String(known->what));
}

std::vector<BackEnd> screenshotTakers(const std::vector<BackEnd>& installed, const Desktop& desktop)
{
    std::vector<BackEnd> takers;
    for (const BackEnd& b : installed)
        if (b.interfaces.contains(QLatin1String(kScreenshot)) && canTakeScreenshots(b, desktop)) takers.push_back(b);
    // Made for the first of the desktop's names first, then the next; the rest after.
    auto rank = [&desktop](const BackEnd& b) {
        // With the names ubuntu, gnome: a back end for gnome ranks 1, one for both ranks 0, and
        // one for neither ranks 2 (the list's size), so it goes last.
        for (qsizetype i = 0; i < desktop.names.size(); ++i)
            if (madeFor(b, desktop.names[i])) return i;
        return desktop.names.size();
    };
    // Stable, so that back ends of equal rank keep their order in `installed`.
    std::stable_sort(takers.begin(), takers.end(),
                     [&rank](const BackEnd& a, const BackEnd& b) { return rank(a) < rank(b); });
    return takers;
}

bool asksNobody(const BackEnd& backEnd)
{
    const Known* known = knownOf(backEnd);
    return known && known->needs == Needs::kwin;
}

Verdict judge(const std::vector<BackEnd>& installed, const Desktop& desktop)
{
    if (installed.empty()) return {};
    const std::vector<BackEnd> takers = screenshotTakers(installed, desktop);
    if (!takers.empty()) return {true, {}, takers.front()};
    // With no taker left, each back end that implements screenshots lacks something and adds its
    // reason; an empty list therefore means that none implements them.
    QStringList missing;
    for (const BackEnd& b : installed)
        if (b.interfaces.contains(QLatin1String(kScreenshot))) missing << missingFor(b, desktop);
    if (missing.isEmpty()) return {false, QStringLiteral("none of them takes screenshots"), {}};
    return {false, missing.join(u", "), {}};
}

} // namespace glimso::PortalBackEnds
