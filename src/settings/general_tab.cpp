/*
 * Builds a settings page whose widgets write a change straight to the settings object or to a
 * hook, and fills them again from the stored values. The constructor creates the sections in
 * display order, subscribes to settings changes and then calls refresh(), which dereferences
 * widgets made by the section functions and so must come after them. Loading a value happens
 * behind signal blockers, so showing it does not store it again. The login item's state is not
 * part of the settings: it is asked from the hooks on each refresh. The reset goes through a
 * replaceable question that answers by callback, so nothing here waits for the user.
 */
#include "settings/general_tab.h"

#include "settings/app_settings.h"
#include "settings/form_labels.h"
#include "settings/settings_form.h"
#include "settings/settings_reset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace glimso {

namespace {

QGroupBox* section(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setAccessibleName(title);
    return box;
}

} // namespace

// Both arguments are kept as references, so the settings and the hooks object must outlive the
// tab.
GeneralTab::GeneralTab(AppSettings& settings, const SettingsWindowHooks& hooks, QWidget* parent)
    : QWidget(parent), settings_(settings), hooks_(hooks)
{
    // Only a default: the reset button looks the member up when clicked, so a replacement assigned
    // after construction takes effect.
    confirmReset = [this](std::function<void(bool)> answer) { askToReset(std::move(answer)); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(generalSection());
    layout->addWidget(shortcutSection());
    layout->addWidget(languageSection());

    auto* permissions = new QPushButton(tr("Permissions…"), this);
    permissions->setAccessibleName(tr("Permissions…"));
    // The hook is tested at the click, not while building, so one that is set later through the
    // referenced hooks object still works.
    connect(permissions, &QPushButton::clicked, this, [this] {
        if (hooks_.showPermissions) hooks_.showPermissions();
    });
    auto* permissionsRow = new QHBoxLayout;
    permissionsRow->addWidget(permissions);
    permissionsRow->addStretch();
    layout->addLayout(permissionsRow);

    layout->addWidget(resetSection());
    layout->addStretch();

    // Just the properties this tab shows itself are listed; the shortcut rows come from a hook and
    // are not refreshed here. A change made elsewhere therefore reaches the widgets without
    // reopening the window.
    connect(&settings_, &AppSettings::changed, this, [this](const QString& property) {
        if (property == u"snapToEdges" || property == u"language" || property == u"showNotification") refresh();
    });
    // The sections are built without values; this first call fills them in and decides whether the
    // relaunch row shows.
    refresh();
}

QWidget* GeneralTab::generalSection()
{
    QGroupBox* box = section(tr("General"), this);
    auto* layout = new QVBoxLayout(box);
    launchAtLogin_ = new QCheckBox(tr("Launch at login"), box);
    launchAtLogin_->setAccessibleName(tr("Launch at login"));
    loginError_ = FormLabels::error(box);
    layout->addWidget(launchAtLogin_);
    layout->addWidget(loginError_);
    showNotification_ = new QCheckBox(tr("Show a notification after each capture"), box);
    showNotification_->setAccessibleName(showNotification_->text());
    connect(showNotification_, &QCheckBox::toggled, this, [this](bool on) { settings_.setShowNotification(on); });
    layout->addWidget(showNotification_);
    // The hook's outcome is read back instead of assumed. If the user ticks the box and the login
    // item stays off, isEnabled() returns false, the box goes back to unticked and the error label
    // shows what lastError() reports.
    connect(launchAtLogin_, &QCheckBox::toggled, this, [this](bool on) {
        if (hooks_.loginItem.setEnabled) hooks_.loginItem.setEnabled(on);
        refreshLoginItem();
    });
    // Without a way to change the login item the box is greyed out. This is decided once, at
    // construction.
    launchAtLogin_->setEnabled(bool(hooks_.loginItem.setEnabled));
    return box;
}

QWidget* GeneralTab::shortcutSection()
{
    QGroupBox* box = section(tr("Shortcut"), this);
    auto* form = new QFormLayout(box);
    const std::pair<HotKeySlot, QString> rows[] = {{HotKeySlot::capture, tr("Capture area")},
                                                   {HotKeySlot::recapture, tr("Capture last region again")}};
    for (const auto& [slot, title] : rows) {
        // The recorder is created by the hook with the box as the intended parent. A missing hook
        // or a null result drops the whole row, title included.
        QWidget* recorder = hooks_.makeShortcutRecorder ? hooks_.makeShortcutRecorder(slot, box) : nullptr;
        if (!recorder) continue;
        // A name the recorder already carries wins over the row title.
        if (recorder->accessibleName().isEmpty()) recorder->setAccessibleName(title);
        form->addRow(title, recorder);
    }
    snapToEdges_ = new QCheckBox(tr("Snap manual selections to window and element edges"), box);
    snapToEdges_->setAccessibleName(snapToEdges_->text());
    connect(snapToEdges_, &QCheckBox::toggled, this, [this](bool on) { settings_.setSnapToEdges(on); });
    form->addRow(snapToEdges_);
    form->addRow(FormLabels::caption(
        tr("In the overlay: Shift + arrows move the selection by 1 px, Shift+Ctrl + arrows resize it."), box));
    return box;
}

QWidget* GeneralTab::languageSection()
{
    QGroupBox* box = section(tr("Language"), this);
    auto* form = new QFormLayout(box);
    language_ = new QComboBox(box);
    language_->setAccessibleName(tr("Language"));
    // Each item carries the raw value as its data, so storing and finding a language depend
    // neither on the translated label nor on the order of the items.
    for (AppLanguage language : {AppLanguage::system, AppLanguage::english, AppLanguage::turkish})
        language_->addItem(SettingsLabels::label(language), rawValue(language));
    // activated fires only when the user picks an entry, not when refresh() sets the index. Data
    // that matches no language stores nothing.
    connect(language_, &QComboBox::activated, this, [this](int index) {
        if (auto language = enumFromRaw<AppLanguage>(language_->itemData(index).toString()))
            settings_.setLanguage(*language);
    });
    form->addRow(tr("Language"), language_);

    // Caption and button share one container, so refresh() can show or hide them together.
    relaunchRow_ = new QWidget(box);
    auto* row = new QHBoxLayout(relaunchRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(FormLabels::caption(tr("Relaunch Glimso to use the new language."), relaunchRow_), 1);
    auto* relaunch = new QPushButton(tr("Relaunch Now"), relaunchRow_);
    relaunch->setAccessibleName(tr("Relaunch Now"));
    connect(relaunch, &QPushButton::clicked, this, [this] {
        if (hooks_.relaunch) hooks_.relaunch();
    });
    row->addWidget(relaunch);
    form->addRow(relaunchRow_);
    return box;
}

QWidget* GeneralTab::resetSection()
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* reset = new QPushButton(tr("Reset All Settings…"), box);
    reset->setAccessibleName(tr("Reset All Settings…"));
    // The destructive style: the action's text in red.
    QPalette palette = reset->palette();
    palette.setColor(QPalette::ButtonText, QColor(0xd0, 0x1b, 0x1b));
    reset->setPalette(palette);
    connect(reset, &QPushButton::clicked, this, [this] {
        // The answer may arrive long after this click handler has returned, so settings and hooks
        // are read through the tab when it does.
        confirmReset([this](bool confirmed) {
            if (confirmed) SettingsReset::resetAll(settings_, hooks_.hotKeys, hooks_.updateMenu);
        });
    });
    auto* row = new QHBoxLayout;
    row->addWidget(reset);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(FormLabels::caption(tr("Saved style presets, Recent Captures and Launch at login are kept."), box));
    return box;
}

// Shows the question without blocking: open() returns at once and `answer` runs from the finished
// signal.
void GeneralTab::askToReset(std::function<void(bool)> answer)
{
    // A short title the title bar holds; the question is the alert's text.
    auto* alert = new QMessageBox(QMessageBox::Warning, tr("Reset Settings"),
                                  tr("Reset all settings to their defaults?"), QMessageBox::NoButton, this);
    alert->setWindowRole(QStringLiteral("reset-settings"));
    alert->setInformativeText(
        tr("Shortcuts, output, style and language go back to the defaults. This can't be undone."));
    // Deletion on close is deferred to the event loop, so the finished handler can still ask the
    // alert which button was clicked.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    QPushButton* reset = alert->addButton(tr("Reset"), QMessageBox::DestructiveRole);
    QPushButton* cancel = alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
    reset->setAccessibleName(tr("Reset"));
    cancel->setAccessibleName(tr("Cancel"));
    // Cancel takes both Enter and Escape, so a reflex key press cannot wipe the settings.
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    // Comparing with the Reset button makes every other way of closing the alert count as "no".
    connect(alert, &QMessageBox::finished, this,
            [alert, reset, answer = std::move(answer)] { answer(alert->clickedButton() == reset); });
    alert->open();
}

void GeneralTab::refresh()
{
    {
        // setChecked() emits toggled when the state differs, which would write the value just read
        // back into the settings. Each blocker lives only to the end of its own braces.
        const QSignalBlocker quiet(snapToEdges_);
        snapToEdges_->setChecked(settings_.snapToEdges());
    }
    {
        const QSignalBlocker quiet(showNotification_);
        showNotification_->setChecked(settings_.showNotification());
    }
    {
        const QSignalBlocker quiet(language_);
        // findData() gives -1 when no item has the stored value, which leaves the box without a
        // selection.
        language_->setCurrentIndex(language_->findData(rawValue(settings_.language())));
    }
    // The stored language is compared with the one the process started with, so choosing the
    // launch language again can take the hint away.
    relaunchRow_->setVisible(GeneralForm::showsRelaunch(settings_.language(), settings_.launchLanguage()));
    refreshLoginItem();
}

void GeneralTab::refreshLoginItem()
{
    // The toggled handler calls this function, so without the blocker a corrected tick would ask
    // the login item to change again and come back here.
    const QSignalBlocker quiet(launchAtLogin_);
    // With no isEnabled hook the box shows unticked.
    launchAtLogin_->setChecked(hooks_.loginItem.isEnabled && hooks_.loginItem.isEnabled());
    const std::optional<QString> error = hooks_.loginItem.lastError ? hooks_.loginItem.lastError() : std::nullopt;
    // No error becomes an empty text, which hides the label.
    FormLabels::say(loginError_, error.value_or(QString()));
}

} // namespace glimso
