/*
 * Counts successful captures up to the moment the support prompt is due. The counting step is
 * pure: it takes a state and returns the next one with the decision to show. Loading and storing
 * are separate, so a caller loads, counts and stores in that order for the count to advance.
 */
#include "diagnostics/support_count.h"

#include "core/regular_file.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <climits>

namespace glimso::SupportCount {

namespace {
const QString countKey = QStringLiteral("supportCaptureCount");
const QString shownKey = QStringLiteral("supportPromptShown");
} // namespace

Outcome captureFinished(const SupportState& state, bool success)
{
    if (!success) return {state, false};
    SupportState next = state;
    // Stops at INT_MAX instead of overflowing, and treats a negative count as zero, so -5 becomes
    // 1.
    next.captureCount = state.captureCount < INT_MAX ? std::max(state.captureCount, 0) + 1 : INT_MAX;
    next.promptShown = state.promptShown || next.captureCount >= kPromptAt;
    // Tests the old flag, since the new one is already set here: 49 unshown gives 50 and shows,
    // the next gives 51 and doesn't.
    return {next, !state.promptShown && next.captureCount >= kPromptAt};
}

QString statePath() { return statePath(qEnvironmentVariable("XDG_STATE_HOME"), QDir::homePath()); }

QString statePath(const QString& xdgStateHome, const QString& home)
{
    // The XDG rule: a relative value is ignored.
    QString base = xdgStateHome;
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir(home).filePath(QStringLiteral(".local/state"));
    return QDir(base).filePath(QStringLiteral("Glimso/support.json"));
}

SupportState load(const QString& path)
{
    const RegularFile::Read read = RegularFile::read(path, 64 * 1024);
    if (!read) return {};
    // Malformed JSON yields an empty object, so both fields take their defaults.
    const QJsonObject object = QJsonDocument::fromJson(*read.bytes).object();
    SupportState state;
    state.captureCount = std::max(object.value(countKey).toInt(0), 0);
    state.promptShown = object.value(shownKey).toBool(false);
    return state;
}

bool store(const QString& path, const SupportState& state)
{
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QJsonObject object{{countKey, state.captureCount}, {shownKey, state.promptShown}};
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    // Also fails if the write above failed, so that result needs no check of its own.
    return file.commit();
}

} // namespace glimso::SupportCount
