#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace glimso {

// Records a series of captures as numbered step images ("Step 01.png", …) in a folder of
// their own inside the save folder, for a deck with one slide per step. Recording exactly
// while `folder` is present. One shared instance; main thread.
class StepRecorder {
public:
    static StepRecorder& shared();

    bool isActive() const { return m_folder.has_value(); }
    // The steps folder of the recording under way.
    const std::optional<QString>& folder() const { return m_folder; }
    // The step files written so far, in order.
    const QStringList& steps() const { return m_steps; }

    // Called after every change of the folder or the steps.
    std::function<void()> onChange;

    // Starts a recording in a new folder "Glimso Steps <date> at <time>" inside
    // `saveFolder` (made when missing; a second recording within the same second gets
    // " (2)"). False, still idle, when the folder cannot be made.
    bool start(const QString& saveFolder, const QDateTime& now = QDateTime::currentDateTime());

    // Writes the next step, whole or not at all; `png` is the image already encoded, when
    // the caller has it. A name already taken by another file is passed over for the next
    // free number. The step file, or nothing when idle or when it could not be written
    // (the number is then taken by the next step).
    std::optional<QString> add(const QImage& image, const QByteArray& png = {});
    // Why the latest add wrote no step ("No space left on device"); empty after one that did.
    QString lastFailure() const { return m_lastFailure; }

    struct Recording {
        QString folder;
        QStringList steps;
        // With no steps: why the folder was not removed ("is no longer there"), to follow
        // "the steps folder"; empty when it was.
        QString folderKept;
    };
    // Ends the recording before anything else, so a capture from here on is an ordinary
    // one. A recording without steps loses its folder (when nothing else was put there).
    // What was recorded; nothing when idle.
    std::optional<Recording> stop();

    // Writes the deck of these step images; true when it was written (DeckWriter).
    static bool exportPPTX(const QStringList& steps, const QString& deck, const QString& title);

    // "Glimso Steps 2025-03-07 at 14.05.09", in local time.
    static QString folderName(const QDateTime& start);
    // "Step 01.png" … "Step 99.png", "Step 100.png".
    static QString stepFileName(int number);
    // The deck of a steps folder: inside it, named after it with ".pptx".
    static QString deckPath(const QString& folder);

private:
    void changed();

    QString m_lastFailure;
    std::optional<QString> m_folder;
    QStringList m_steps;
    int m_nextNumber = 1; // past the last step written, and any name found taken
};

} // namespace glimso
