/*
 * Gives a test its own INI file in a folder that QTemporaryDir deletes with the object. Stores
 * made by open() share that one file, so two of them can play two processes.
 */
#pragma once

#include "settings/app_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

// A settings domain in a throw-away folder, optionally starting from hand-written INI text.
struct TempSettings {
    QTemporaryDir dir;
    // Must stay below dir, whose path its initialiser uses.
    QString file = dir.filePath("Glimso.conf");

    explicit TempSettings(const QByteArray& iniText = {})
    {
        // Without text no file is made, so the store starts from a missing one.
        if (!iniText.isEmpty()) {
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            f.write(iniText);
        }
    }
    std::unique_ptr<glimso::AppSettings> open() const
    {
        return std::make_unique<glimso::AppSettings>(glimso::AppSettings::openDomain(file));
    }
    QByteArray text() const { return bytesOf(file); }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
