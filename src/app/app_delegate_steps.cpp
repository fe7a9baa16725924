// The step entry and `glimso steps`: starting a recording, and what follows its end.
#include "app/app_delegate.h"

#include "settings/app_settings.h"
#include "platform/platform.h"
#include "steps/deck_writer.h"
#include "steps/step_recorder.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace glimso {

// Serves a click, so the replies are dropped here: a start that fails has already shown its alert,
// and stopping with `ask` puts the question in a dialog.
void AppDelegate::toggleSteps()
{
    if (recorder_.isActive())
        stopSteps(StepsRequest::Ending::ask);
    else
        startSteps();
    updateMenu(); // the entry's check mark follows the recorder, not the click
}

// Start and stop return from inside the switch; status falls through to the reply built below and
// changes nothing.
StepsReply AppDelegate::runSteps(const StepsRequest& request)
{
    switch (request.action) {
    case StepsRequest::Action::start: return startSteps();
    case StepsRequest::Action::stop: return stopSteps(request.ending);
    case StepsRequest::Action::status: break;
    }
    StepsReply reply;
    reply.recording = recorder_.isActive();
    // Without a folder the reply carries an empty string, so a status request succeeds whether or
    // not steps are being recorded.
    reply.folder = recorder_.folder().value_or(QString());
    reply.steps = int(recorder_.steps().size());
    return reply;
}

// Shared by the menu entry and the command. A second start leaves the running recording untouched
// and names its folder in the error.
StepsReply AppDelegate::startSteps()
{
    if (recorder_.isActive())
        return StepsReply::failed(QStringLiteral("steps are already being recorded in ") + *recorder_.folder());
    // A failure is told twice: the translated alert for whoever sits at the screen, the
    // untranslated reason with the path in the reply. The empty function means that nothing
    // follows the alert.
    if (!recorder_.start(settings_.saveFolderPath())) {
        showStepsAlert(tr("Can't create the steps folder in the save folder. Pick another one in Settings."), {});
        return StepsReply::failed(QStringLiteral("cannot create the steps folder in the save folder ")
                                  + settings_.saveFolderPath());
    }
    StepsReply reply;
    reply.recording = true;
    // Dereferenced without a test, so the recorder must have a folder whenever `start` has
    // returned true.
    reply.folder = *recorder_.folder();
    return reply;
}

// Takes the recording out of the recorder before anything else, then goes one of three ways: an
// empty one is answered at once, `ask` opens the dialog and returns early, and any other ending
// runs through endRecording, whose reply is passed back.
StepsReply AppDelegate::stopSteps(StepsRequest::Ending ending)
{
    const auto recording = recorder_.stop(); // from here on captures are ordinary ones
    if (!recording) return StepsReply::failed(QStringLiteral("no step recording is under way"));
    StepsReply reply;
    reply.folder = recording->folder;
    reply.steps = int(recording->steps.size());
    reply.folderKept = recording->folderKept;
    // Zero steps reach neither the dialog nor DeckWriter. Only `exportDeck` counts this as a
    // failure, as it asked for a file that cannot be made.
    if (recording->steps.isEmpty()) {
        if (ending == StepsRequest::Ending::exportDeck) {
            reply.ok = false;
            reply.error = QStringLiteral("no steps were recorded; there is nothing to export");
        }
        return reply;
    }
    // Not interactive: an export asked for by a command opens no window and shows no alert, and
    // `showFolder` merely reports the folder in the reply.
    if (ending != StepsRequest::Ending::ask) return endRecording(recording->folder, recording->steps, ending, false);
    // The answer can come long after this function has returned, when `recording` is gone and
    // another recording may be running. The callback therefore holds its own copies and must not
    // read the recorder. The reply below goes out before the choice is known.
    askStepsEnding(reply.steps, [this, folder = recording->folder, steps = recording->steps](StepsRequest::Ending answer) {
        endRecording(folder, steps, answer, true);
    });
    return reply;
}

// From the dialog the deck is shown in the file manager, or the folder when the export
// failed; a command gets the deck's path or the reason instead.
StepsReply AppDelegate::endRecording(const QString& folder, const QStringList& steps, StepsRequest::Ending ending,
                                     bool interactive)
{
    StepsReply reply;
    reply.folder = folder;
    reply.steps = int(steps.size());
    // Bound ahead of the switch, so the platform's file viewer must be present for every ending,
    // `keep` included.
    FileViewer& viewer = *platform_.fileViewer;
    switch (ending) {
    case StepsRequest::Ending::exportDeck: {
        const QString deck = StepRecorder::deckPath(folder);
        // An empty string from `write` means success. The third argument is the last part of the
        // path: /home/u/run gives `run`.
        const QString error = DeckWriter::write(steps, deck, QFileInfo(folder).fileName());
        if (error.isEmpty()) {
            reply.deck = deck;
            if (interactive) viewer.reveal(deck);
            break;
        }
        reply.ok = false;
        // The images are only pointed at where they still are.
        if (!QFileInfo(folder).isDir()) {
            reply.error = QStringLiteral("the PowerPoint export failed (%1); the steps folder %2 no longer exists")
                              .arg(error, folder);
            if (interactive) showStepsAlert(tr("The PowerPoint export failed. The steps folder no longer exists."), {});
            break;
        }
        reply.error = QStringLiteral("the PowerPoint export failed (%1); the step images are in %2").arg(error, folder);
        // The alert first; the folder opens once it has been read, not behind it.
        if (interactive)
            showStepsAlert(tr("The PowerPoint export failed. The step images are in the folder."),
                           [&viewer, folder] { viewer.openFolder(folder); });
        break;
    }
    case StepsRequest::Ending::showFolder:
        if (interactive) viewer.openFolder(folder);
        break;
    case StepsRequest::Ending::ask: // answered by now
    case StepsRequest::Ending::keep: break;
    }
    return reply;
}

// Returns while the alert is still open. `dismissed` runs from `finished`, however the box is
// closed, and is dropped if this delegate is destroyed first.
void AppDelegate::showStepsAlertInDialog(const QString& text, std::function<void()> dismissed)
{
    auto* box = new QMessageBox(QMessageBox::Information, tr("Step recording"), tr("Step recording"), QMessageBox::Ok);
    box->setWindowRole(QStringLiteral("steps-alert"));
    box->setInformativeText(text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    // Callers pass `{}` when nothing is to follow, and calling an empty std::function throws,
    // hence the test before connecting.
    if (dismissed) connect(box, &QMessageBox::finished, this, [dismissed = std::move(dismissed)] { dismissed(); });
    box->open();
    box->raise();
    box->activateWindow();
}

// Shown without a nested event loop: captures and commands go on while it is open, as
// ordinary captures, since the recording has ended already.
void AppDelegate::askStepsEndingInDialog(int steps, std::function<void(StepsRequest::Ending)> answer)
{
    auto* box = new QMessageBox(QMessageBox::Question, tr("Step recording"),
                                tr("Recorded %n steps", nullptr, steps));
    box->setWindowRole(QStringLiteral("steps-export"));
    box->setInformativeText(
        tr("Export them as a PowerPoint deck (one slide per step)? LibreOffice Impress opens it too."));
    QPushButton* exportButton = box->addButton(tr("Export PowerPoint"), QMessageBox::AcceptRole);
    QPushButton* folderButton = box->addButton(tr("Show Folder"), QMessageBox::ActionRole);
    box->addButton(tr("Done"), QMessageBox::RejectRole);
    box->setDefaultButton(exportButton);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    // Closing the box by Escape or its frame ends in the last branch, `keep`, so nothing is
    // exported or opened. `box` can still be read here because WA_DeleteOnClose leaves the
    // deletion to the event loop.
    connect(box, &QMessageBox::finished, this, [box, exportButton, folderButton, answer = std::move(answer)] {
        QAbstractButton* clicked = box->clickedButton();
        answer(clicked == exportButton ? StepsRequest::Ending::exportDeck
               : clicked == folderButton ? StepsRequest::Ending::showFolder
                                         : StepsRequest::Ending::keep);
    });
    box->open();
    box->raise();
    box->activateWindow();
}

} // namespace glimso
