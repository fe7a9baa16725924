/*
 * Remembers in a small JSON file that onboarding was finished. storeCompleted() writes the flag
 * that completed() reads back, and statePath() works out the path for both.
 */
#include "onboarding/onboarding_state.h"

#include <QDir>
#include <QFile>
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Broken JSON, a missing key and a value that is not a boolean all read as false.
    return QJsonDocument::fromJson(file.read(64 * 1024)).object().value(completedKey).toBool(false);
}

bool storeCompleted(const QString& path)
{
    // QSaveFile does not create folders. If this fails, open() below fails too.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QJsonDocument(QJsonObject{{completedKey, true}}).toJson(QJsonDocument::Indented));
    return file.commit();
}

} // namespace glimso::OnboardingState
