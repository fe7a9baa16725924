/*
 * Builds the form that edits the output settings and keeps it in step with the store. The
 * constructor makes the rows through helper methods, connects the controls to writes, subscribes
 * to the store's change signal and then calls refresh() to fill the fields. An edit travels from a
 * control to the store, and the change signal brings it back through refresh(), which also updates
 * the row states and the example name. showingStored_ and signal blockers keep that return trip
 * from being taken for a new edit. Settings and hooks are held by reference, so both must outlive
 * the tab.
 */
#include "settings/output_tab.h"

#include "settings/app_settings.h"
#include "settings/form_labels.h"
#include "settings/settings_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace glimso {

namespace {

constexpr int kNumberFieldWidth = 70;
constexpr int kIdDigitsWidth = 80;
constexpr int kQualityTextWidth = 44;
// The slider runs in thousandths, near enough to continuous.
constexpr int kQualitySteps = 1000;

// The raw value is kept as item data, so picked() and showChoice() depend neither on the order of
// the cases nor on their translated labels.
template <typename E> QComboBox* enumPicker(const QString& name, QWidget* parent)
{
    auto* picker = new QComboBox(parent);
    picker->setAccessibleName(name);
    for (const auto& [value, raw] : EnumCases<E>::all) picker->addItem(SettingsLabels::label(value), rawValue(value));
    return picker;
}

template <typename E> void showChoice(QComboBox* picker, E value)
{
    // findData() gives -1 for a raw value the picker lacks, which clears the selection instead of
    // showing a wrong case.
    const QSignalBlocker quiet(picker);
    picker->setCurrentIndex(picker->findData(rawValue(value)));
}

template <typename E> E picked(const QComboBox* picker, int index)
{
    return enumFromRawOrFirst<E>(picker->itemData(index).toString());
}

QHBoxLayout* tightRow(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Sets the text unless the field already holds that value, so typing is not disturbed.
void showNumber(QLineEdit* field, qint64 value)
{
    // toLongLong() returns 0 for text it cannot read, so without ok a field holding "abc" would
    // count as already showing 0. Text that differs only in form stays: "007" is left alone when
    // the value is 7.
    bool ok = false;
    if (field->text().trimmed().toLongLong(&ok) == value && ok) return;
    field->setText(QString::number(value));
}

} // namespace

OutputTab::OutputTab(AppSettings& settings, const SettingsWindowHooks& hooks, QWidget* parent)
    : QWidget(parent), settings_(settings), hooks_(hooks)
{
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Output"), this);
    box->setAccessibleName(tr("Output"));
    outer->addWidget(box);
    outer->addStretch();
    form_ = new QFormLayout(box);
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    saveToFile_ = toggle(tr("Save to file"), &AppSettings::saveToFile, &AppSettings::setSaveToFile);
    form_->addRow(saveToFile_);
    // The folder, format, file name, {id} and quality fields are kept in members because
    // updateRows() later looks up their labels and enables or disables both.
    form_->addRow(tr("Save folder"), folder_ = folderRow());

    format_ = enumPicker<ImageFormat>(tr("Format"), box);
    // activated fires only for a choice made by the user, so an index set by refresh() writes
    // nothing back.
    connect(format_, &QComboBox::activated, this,
            [this](int i) { settings_.setFormat(picked<ImageFormat>(format_, i)); });
    form_->addRow(tr("Format"), format_);

    form_->addRow(tr("File name"), fileName_ = fileNameBlock());
    form_->addRow(tr("Next {id}"), nextId_ = nextIdRow());

    auto* sizeLockBlock = new QWidget(box);
    auto* sizeLockLines = new QVBoxLayout(sizeLockBlock);
    sizeLockLines->setContentsMargins(0, 0, 0, 0);
    sizeLock_ = enumPicker<SizeLock>(tr("Selection size"), sizeLockBlock);
    connect(sizeLock_, &QComboBox::activated, this,
            [this](int i) { settings_.setSizeLock(picked<SizeLock>(sizeLock_, i)); });
    sizeLockLines->addWidget(sizeLock_);
    sizeLockLines->addWidget(FormLabels::caption(
        tr("Grows every selection to this ratio or size, so a slide series stays consistent"), sizeLockBlock));
    form_->addRow(tr("Selection size"), sizeLockBlock);

    outputScale_ = enumPicker<OutputScale>(tr("Resolution"), box);
    connect(outputScale_, &QComboBox::activated, this,
            [this](int i) { settings_.setOutputScale(picked<OutputScale>(outputScale_, i)); });
    form_->addRow(tr("Resolution"), outputScale_);

    form_->addRow(tr("Max width"), maxWidthRow());
    form_->addRow(tr("Quality"), quality_ = qualityRow());

    form_->addRow(toggle(tr("Copy to clipboard"), &AppSettings::copyToClipboard, &AppSettings::setCopyToClipboard));
    form_->addRow(toggle(tr("Play sound"), &AppSettings::playSound, &AppSettings::setPlaySound));
    form_->addRow(toggle(tr("Keep the last 20 captures (menu → Recent Captures)"), &AppSettings::keepHistory,
                         &AppSettings::setKeepHistory));
    form_->addRow(toggle(tr("Show floating preview (drag into slides, click to edit)"), &AppSettings::showPreview,
                         &AppSettings::setShowPreview));
    form_->addRow(toggle(tr("Open the editor after each capture"), &AppSettings::openEditor,
                         &AppSettings::setOpenEditor));

    // This has to follow the building of the rows, since refresh() dereferences the widgets they
    // create. With this as context, the connection ends when the tab is destroyed.
    connect(&settings_, &AppSettings::changed, this, [this](const QString& property) { refresh(property); });
    refresh();
}

// Binds a check box to one boolean setting through its getter and setter. The toggled signal also
// fires for changes made in code, so whoever shows a stored value in the box must block its
// signals first.
QCheckBox* OutputTab::toggle(const QString& text, bool (AppSettings::*get)() const, void (AppSettings::*set)(bool))
{
    auto* box = new QCheckBox(text, this);
    box->setAccessibleName(text);
    connect(box, &QCheckBox::toggled, this, [this, set](bool on) { (settings_.*set)(on); });
    toggles_.emplace_back(box, get);
    return box;
}

QWidget* OutputTab::folderRow()
{
    auto* row = new QWidget(this);
    QHBoxLayout* layout = tightRow(row);
    auto* lines = new QVBoxLayout;
    folderPath_ = new QLabel(row);
    folderPath_->setForegroundRole(QPalette::PlaceholderText);
    folderPath_->setAccessibleName(tr("Save folder"));
    folderPath_->setMinimumWidth(60);
    // The Ignored policy keeps the label's text out of the width calculation, so a long path
    // cannot push the window wider; the minimum of 60 leaves part of it visible.
    folderPath_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderState_ = FormLabels::attention(row);
    lines->addWidget(folderPath_);
    lines->addWidget(folderState_);
    layout->addLayout(lines, 1);
    auto* choose = new QPushButton(tr("Choose…"), row);
    choose->setAccessibleName(tr("Choose…"));
    connect(choose, &QPushButton::clicked, this, &OutputTab::chooseFolder);
    layout->addWidget(choose);
    auto* open = new QToolButton(row);
    open->setIcon(QIcon::fromTheme(QStringLiteral("folder-open"), QIcon::fromTheme(QStringLiteral("folder"))));
    if (open->icon().isNull()) open->setText(QStringLiteral("…"));
    open->setToolTip(tr("Open in File Manager"));
    open->setAccessibleName(tr("Open in File Manager"));
    // The hook may be unset, and calling an empty std::function would throw
    // std::bad_function_call.
    connect(open, &QToolButton::clicked, this, [this] {
        if (hooks_.openSaveFolder) hooks_.openSaveFolder();
    });
    layout->addWidget(open);
    return row;
}

QWidget* OutputTab::fileNameBlock()
{
    auto* block = new QWidget(this);
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    template_ = new QLineEdit(block);
    template_->setAccessibleName(tr("File name"));
    template_->setPlaceholderText(settings_.defaultFileNameTemplate());
    templateRefusal_ = FormLabels::error(block);
    connect(template_, &QLineEdit::textChanged, this,
            [this] { writeField(QStringLiteral("fileNameTemplate"), template_, templateRefusal_); });
    lines->addWidget(template_);
    lines->addWidget(templateRefusal_);
    lines->addWidget(FormLabels::caption(tr("Tokens: {date} {time} {app} {size} {id}"), block));
    example_ = FormLabels::caption(QString(), block);
    example_->setForegroundRole(QPalette::WindowText);
    lines->addWidget(example_);
    return block;
}

QWidget* OutputTab::nextIdRow()
{
    auto* block = new QWidget(this);
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    auto* row = new QWidget(block);
    QHBoxLayout* layout = tightRow(row);
    nextIdField_ = new QLineEdit(row);
    nextIdField_->setAccessibleName(tr("Next {id}"));
    nextIdField_->setFixedWidth(kNumberFieldWidth);
    nextIdRefusal_ = FormLabels::error(block);
    // "nextFileID" is the key for writing; refresh() knows the same value by its property name,
    // "nextID". The two names are not interchangeable.
    connect(nextIdField_, &QLineEdit::textChanged, this,
            [this] { writeField(QStringLiteral("nextFileID"), nextIdField_, nextIdRefusal_); });
    layout->addWidget(nextIdField_);
    // The stepper: one up or down, as far as the store takes it.
    for (const auto& [arrow, step, name] : {std::tuple{Qt::UpArrow, 1, tr("Increase")},
                                             std::tuple{Qt::DownArrow, -1, tr("Decrease")}}) {
        auto* button = new QToolButton(row);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setAccessibleName(name);
        // The step starts from the stored value and not from the text in the field: with 7 stored
        // and "7x" typed, the up arrow writes 8. The init-capture gives each button its own copy
        // of step, still needed after the loop has ended.
        connect(button, &QToolButton::clicked, this, [this, step = step] {
            const auto refused = SettingsFields::write(settings_, QStringLiteral("nextFileID"),
                                                       QString::number(settings_.nextID() + step));
            FormLabels::say(nextIdRefusal_, refused.value_or(QString()));
        });
        layout->addWidget(button);
    }
    idDigits_ = new QComboBox(row);
    idDigits_->setAccessibleName(tr("Minimum digits (zero-padded)"));
    idDigits_->setToolTip(tr("Minimum digits (zero-padded)"));
    idDigits_->setFixedWidth(kIdDigitsWidth);
    for (int digits = 1; digits <= OutputForm::kMaxOfferedIdDigits; ++digits)
        idDigits_->addItem(SettingsLabels::idDigitsLabel(digits), digits);
    connect(idDigits_, &QComboBox::activated, this,
            [this](int i) { settings_.setIdDigits(idDigits_->itemData(i).toInt()); });
    layout->addWidget(idDigits_);
    auto* reset = new QPushButton(tr("Reset"), row);
    reset->setAccessibleName(tr("Reset next {id}"));
    // The value 1 goes straight to the setter, as there is no text to parse. The message is
    // cleared here because it spoke of earlier typing.
    connect(reset, &QPushButton::clicked, this, [this] {
        settings_.setNextID(1);
        FormLabels::say(nextIdRefusal_, QString());
    });
    layout->addWidget(reset);
    layout->addStretch();
    lines->addWidget(row);
    lines->addWidget(nextIdRefusal_);
    return block;
}

QWidget* OutputTab::maxWidthRow()
{
    auto* block = new QWidget(this);
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    auto* row = new QWidget(block);
    QHBoxLayout* layout = tightRow(row);
    maxWidth_ = new QLineEdit(row);
    maxWidth_->setAccessibleName(tr("Max width"));
    maxWidth_->setFixedWidth(kNumberFieldWidth);
    maxWidthSuffix_ = new QLabel(row);
    maxWidthRefusal_ = FormLabels::error(block);
    connect(maxWidth_, &QLineEdit::textChanged, this,
            [this] { writeField(QStringLiteral("maxWidth"), maxWidth_, maxWidthRefusal_); });
    layout->addWidget(maxWidth_);
    layout->addWidget(maxWidthSuffix_);
    layout->addStretch();
    lines->addWidget(row);
    lines->addWidget(maxWidthRefusal_);
    return block;
}

QWidget* OutputTab::qualityRow()
{
    auto* row = new QWidget(this);
    QHBoxLayout* layout = tightRow(row);
    qualitySlider_ = new QSlider(Qt::Horizontal, row);
    qualitySlider_->setAccessibleName(tr("Quality"));
    // Positions 100 to 1000 stand for 0.1 to 1. The range is set before the signal is connected:
    // raising the minimum moves the slider from 0 to 100, and a connected handler would write 0.1
    // over the stored quality.
    qualitySlider_->setRange(kQualitySteps / 10, kQualitySteps);
    // Position 850 is written as "0.85". This handler does not look at showingStored_, so
    // refresh() must block the slider's signals itself.
    connect(qualitySlider_, &QSlider::valueChanged, this, [this](int value) {
        SettingsFields::write(settings_, QStringLiteral("lossyQuality"), QString::number(double(value) / kQualitySteps));
    });
    qualityText_ = new QLabel(row);
    // The interface fonts' digits are of one width already: the text does not jitter, and
    // no second font is loaded for it.
    qualityText_->setForegroundRole(QPalette::PlaceholderText);
    qualityText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    qualityText_->setFixedWidth(kQualityTextWidth);
    layout->addWidget(qualitySlider_, 1);
    layout->addWidget(qualityText_);
    return row;
}

// An accepted text comes back through the change signal and refresh(), and the empty message
// removes an earlier refusal. A refused text stays in the field for the user to correct, while the
// store keeps its old value.
void OutputTab::writeField(const QString& key, QLineEdit* field, QLabel* refusal)
{
    // Typed, pasted, or set by assistive technology; not what refresh() shows.
    if (showingStored_) return;
    // Blanks around a number are no part of it; in a name they are the user's.
    const QString text = field == template_ ? field->text() : field->text().trimmed();
    const std::optional<QString> refused = SettingsFields::write(settings_, key, text);
    FormLabels::say(refusal, refused.value_or(QString()));
}

void OutputTab::chooseFolder()
{
    const QString start = settings_.saveFolderPath();
    const QString chosen = hooks_.chooseFolder
        ? hooks_.chooseFolder(this, start)
        : QFileDialog::getExistingDirectory(this, tr("Choose"), start, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return; // cancelled
    // The path label is not touched here; it follows when the store reports the changed folder.
    SettingsFields::write(settings_, QStringLiteral("saveFolder"), chosen);
}

void OutputTab::refresh(const QString& property)
{
    // The text fields still emit textChanged during a refresh, and writeField() ignores it while
    // this flag is set. The rollback restores the previous value, not plain false, so a nested
    // refresh leaves the outer one covered.
    const QScopedValueRollback showing(showingStored_, true);
    const auto is = [&](const char* name) { return property.isEmpty() || property == QLatin1String(name); };
    // toggles_ holds getters without property names, so all the boxes are reread whichever
    // property changed.
    for (const auto& [box, get] : toggles_) {
        const QSignalBlocker quiet(box);
        box->setChecked((settings_.*get)());
    }
    if (is("saveFolderPath")) updateFolder();
    if (is("format")) showChoice(format_, settings_.format());
    if (is("sizeLock")) showChoice(sizeLock_, settings_.sizeLock());
    if (is("outputScale")) showChoice(outputScale_, settings_.outputScale());
    // Setting equal text again would throw the cursor to the end while the user types in the
    // middle of a name. When the text does differ, the refusal belonged to the replaced text and
    // goes with it.
    if (is("fileNameTemplate") && template_->text() != settings_.fileNameTemplate()) {
        template_->setText(settings_.fileNameTemplate());
        FormLabels::say(templateRefusal_, QString());
    }
    if (is("nextID")) {
        showNumber(nextIdField_, settings_.nextID());
        if (!property.isEmpty()) FormLabels::say(nextIdRefusal_, QString());
    }
    // The clamp comes before the narrowing to int: 4294967298 becomes 99, where a bare cast would
    // give 2 and select a wrong choice.
    if (is("idDigits")) {
        const QSignalBlocker quiet(idDigits_);
        // A width outside the offered choices (set on the command line) selects none.
        idDigits_->setCurrentIndex(idDigits_->findData(int(std::clamp<qint64>(settings_.idDigits(), -1, 99))));
    }
    if (is("maxWidth")) {
        showNumber(maxWidth_, settings_.maxWidth());
        if (!property.isEmpty()) FormLabels::say(maxWidthRefusal_, QString());
        maxWidthSuffix_->setText(OutputForm::maxWidthSuffix(settings_.maxWidth()));
    }
    // The slider rounds to thousandths: a stored 0.8504 becomes 850, and an unblocked signal would
    // write 0.85 back. Values under 0.1 rest at the slider's lowest position, while the text is
    // made from the stored value itself.
    if (is("lossyQuality")) {
        const QSignalBlocker quiet(qualitySlider_);
        qualitySlider_->setValue(int(std::lround(std::clamp(settings_.lossyQuality(), 0.0, 1.0) * kQualitySteps)));
        qualityText_->setText(OutputForm::qualityText(settings_.lossyQuality()));
    }
    // Rows and example depend on several settings at once, so they are recomputed on each call.
    updateRows();
    updateExample();
}

void OutputTab::updateRows()
{
    const OutputForm::Rows rows =
        OutputForm::rows(settings_.saveToFile(), settings_.fileNameTemplate(), settings_.format());
    // The cast gives the braced list one element type; with a QComboBox pointer among QWidget
    // pointers it could not be deduced.
    for (QWidget* row : {folder_, static_cast<QWidget*>(format_), fileName_, nextId_, quality_}) {
        row->setEnabled(rows.fileRowsEnabled);
        // A label is not a child of its field, so it does not follow the field's enabled state.
        // labelForField() is null for a row without a label.
        if (QWidget* label = form_->labelForField(row)) label->setEnabled(rows.fileRowsEnabled);
    }
    form_->setRowVisible(nextId_, rows.nextIdVisible);
    form_->setRowVisible(quality_, rows.qualityVisible);
}

// The example takes the clock at the moment of the call, so a time in it stands still until the
// next refresh().
void OutputTab::updateExample()
{
    example_->setText(OutputForm::exampleLine(settings_.fileNameTemplate(), settings_.nextID(), settings_.idDigits(),
                                              settings_.format(), QDateTime::currentDateTime()));
    example_->setAccessibleName(example_->text());
}

// The label gets a path cut in the middle at 220 pixels, which keeps its start and its last folder
// readable; tooltip and accessible description carry it whole. The state text is worked out only
// on this call, so a folder that changes on disk meanwhile is not noticed until the next one.
void OutputTab::updateFolder()
{
    const QString path = settings_.saveFolderPath();
    const QString shown = OutputForm::displayedPath(path, QDir::homePath());
    folderPath_->setText(folderPath_->fontMetrics().elidedText(shown, Qt::ElideMiddle, 220));
    folderPath_->setToolTip(path);
    folderPath_->setAccessibleDescription(path);
    FormLabels::say(folderState_, OutputForm::folderStateText(OutputForm::folderState(path)));
}

} // namespace glimso
