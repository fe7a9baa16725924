/*
 * Keeps a single flag, whether the onboarding was completed, in a small JSON file; callers pass
 * the path to both the reading and the writing function.
 */
#include "onboarding/onboarding_state.h"

#include "core/regular_file.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace glimso::OnboardingState {

namespace {
const QString completedKey = QStringLiteral("onboardingCompleted");
} // namespace

QString statePath()
{
    // The XDG rule: a relative value is ignored.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(base).filePath(QStringLiteral("Glimso/onboarding.json"));
}

bool completed(const QString& path)
{
    const RegularFile::Read read = RegularFile::read(path, 64 * 1024);
    if (!read) return false;
    // Broken JSON, a missing key and a value that is not a boolean all come out as false.
    return QJsonDocument::fromJson(*read.bytes).object().value(completedKey).toBool(false);
}

bool storeCompleted(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QJsonDocument(QJsonObject{{completedKey, true}}).toJson(QJsonDocument::Indented));
    // commit() also reports an earlier failed write, so write() needs no check of its own.
    return file.commit();
}

} // namespace glimso::OnboardingState
