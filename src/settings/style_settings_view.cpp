/*
 * Shows the style settings as grouped controls and writes changes straight into the settings
 * store. A control's signal calls a setter on the store; the store's changed signal runs
 * refresh(), which reads the values back into the controls and shows or hides rows by the rules of
 * StyleForm. Combo boxes and check boxes are updated with their signals blocked, so that showing a
 * value does not write it again. The look fields share one StylePreset and go through
 * changeStyle(). Preset rows are rebuilt only when the saved list differs from the one on show.
 */
#include "settings/style_settings_view.h"

#include "settings/app_settings.h"
#include "settings/color_well.h"
#include "settings/preset_actions.h"
#include "settings/style_form.h"
#include "settings/value_slider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace glimso {
namespace {

// A small grey explanation under a control.
QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont caption = label->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    label->setFont(caption);
    label->setForegroundRole(QPalette::PlaceholderText); // the secondary text colour
    label->setAccessibleName(text);
    return label;
}

QGroupBox* section(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setAccessibleName(title);
    return box;
}

// The labels must stand in the order of the enum's cases, because showCase() and caseAt() work
// with the index alone and never look at the text.
QComboBox* picker(const QStringList& labels, const QString& accessibleName, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(labels);
    box->setAccessibleName(accessibleName);
    return box;
}

template <typename E> void showCase(QComboBox* box, E value)
{
    // Without the blocker, a changed index would emit currentIndexChanged and send the value just
    // read from the store back to it.
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(static_cast<int>(value));
}

// Takes the case at this place in EnumCases, while showCase() uses the enum's numeric value as the
// index; both agree as long as the values run from 0 in table order. An index of -1, which a combo
// box reports when nothing is selected, or one past the end gives the first case.
template <typename E> E caseAt(int index)
{
    const auto& all = EnumCases<E>::all;
    return index >= 0 && size_t(index) < all.size() ? all[size_t(index)].first : all.front().first;
}

void showChecked(QCheckBox* box, bool on)
{
    const QSignalBlocker blocker(box);
    box->setChecked(on);
}

} // namespace

StyleSettingsView::StyleSettingsView(AppSettings& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings)
{
    setAccessibleName(tr("Style"));

    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    sections->addWidget(buildFrameSection());
    sections->addWidget(buildPrivacySection());
    sections->addWidget(buildSpotlightSection());
    sections->addWidget(buildSwitchSection());

    // Look and Presets are one group, inert while styling is off.
    m_styleGroup = new QWidget(content);
    m_styleGroup->setAccessibleName(tr("Look and presets"));
    auto* group = new QVBoxLayout(m_styleGroup);
    group->setContentsMargins(0, 0, 0, 0);
    // m_styleGroup has to exist by now: both builders use it as the parent of their boxes, and
    // refresh() disables it to switch off the two sections at once.
    group->addWidget(buildLookSection());
    group->addWidget(buildPresetsSection());
    sections->addWidget(m_styleGroup);
    sections->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Connected once the controls exist, since refresh() uses them; the direct call then fills
    // them in for the first time.
    connect(&m_settings, &AppSettings::changed, this, &StyleSettingsView::refresh);
    refresh();
}

QWidget* StyleSettingsView::buildFrameSection()
{
    auto* box = section(tr("Device frame"), this);
    auto* form = new QFormLayout(box);
    m_frame = picker({tr("None"), tr("Browser window"), tr("Laptop")}, tr("Frame"), box);
    form->addRow(tr("Frame"), m_frame);
    connect(m_frame, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_settings.setDeviceFrame(caseAt<DeviceFrameKind>(i)); });
    return box;
}

QWidget* StyleSettingsView::buildPrivacySection()
{
    auto* box = section(tr("Privacy"), this);
    auto* column = new QVBoxLayout(box);
    m_autoRedact = new QCheckBox(tr("Blur emails, phone numbers and API keys"), box);
    m_autoRedact->setAccessibleName(m_autoRedact->text());
    column->addWidget(m_autoRedact);
    column->addWidget(note(tr("Text is recognized on this computer (Tesseract). Nothing is sent "
                              "anywhere. Check the result before sharing."), box));
    connect(m_autoRedact, &QCheckBox::toggled, this, [this](bool on) { m_settings.setAutoRedact(on); });
    return box;
}

QWidget* StyleSettingsView::buildSpotlightSection()
{
    auto* box = section(tr("Spotlight and highlight"), this);
    // The form is kept as a member because refresh() shows and hides the Strength row through it.
    m_spotlightForm = new QFormLayout(box);
    m_spotlight = picker({tr("Off"), tr("Dim"), tr("Blur")}, tr("Outside the picked element"), box);
    m_strength = new ValueSlider({0.1, 1.0}, true, tr("Strength"),
                                 [this](double v) { m_settings.setSpotlightAmount(v); }, box);
    m_highlight = picker({tr("Off"), tr("Red frame"), tr("Red arrow")}, tr("Mark the picked element"), box);
    m_spotlightForm->addRow(tr("Outside the picked element"), m_spotlight);
    m_spotlightForm->addRow(tr("Strength"), m_strength);
    m_spotlightForm->addRow(tr("Mark the picked element"), m_highlight);
    m_spotlightForm->addRow(note(tr("When an element inside a window is picked, the whole window is "
                                    "saved with the element highlighted."), box));
    connect(m_spotlight, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_settings.setSpotlight(caseAt<SpotlightMode>(i)); });
    connect(m_highlight, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_settings.setAutoHighlight(caseAt<AutoHighlightMode>(i)); });
    return box;
}

QWidget* StyleSettingsView::buildSwitchSection()
{
    auto* box = new QGroupBox(this);
    box->setAccessibleName(tr("Apply style to captures"));
    auto* column = new QVBoxLayout(box);
    m_styleEnabled = new QCheckBox(tr("Apply style to captures"), box);
    m_styleEnabled->setAccessibleName(m_styleEnabled->text());
    column->addWidget(m_styleEnabled);
    column->addWidget(note(tr("Off: images are saved exactly as captured."), box));
    connect(m_styleEnabled, &QCheckBox::toggled, this, [this](bool on) { m_settings.setStyleEnabled(on); });
    return box;
}

// Every field of the look is written as a whole new preset value.
template <typename Change> void StyleSettingsView::changeStyle(Change change)
{
    // Starts from the stored preset, not from the controls, so the fields the change leaves alone
    // keep their values, hidden ones included. Moving Padding to 60, for example, replaces padding
    // and writes back the same radius, colours and id.
    StylePreset style = m_settings.style();
    change(style);
    m_settings.setStyle(style);
}

QWidget* StyleSettingsView::buildLookSection()
{
    auto* box = section(tr("Look"), m_styleGroup);
    m_lookForm = new QFormLayout(box);
    // Takes the ends from StyleRanges, so the sliders and StyleRanges::contains() share one set of
    // limits. With the default 1000 steps, one position of Padding is 160 / 1000 = 0.16 points.
    const auto range = [](StyleRanges::Range r) { return StyleForm::SliderScale{r.min, r.max}; };
    m_cornerRadius = new ValueSlider(range(StyleRanges::cornerRadius), false, tr("Corner radius"),
                                     [this](double v) { changeStyle([v](StylePreset& s) { s.cornerRadius = v; }); }, box);
    m_padding = new ValueSlider(range(StyleRanges::padding), false, tr("Padding"),
                                [this](double v) { changeStyle([v](StylePreset& s) { s.padding = v; }); }, box);
    m_shadow = new QCheckBox(tr("Drop shadow"), box);
    m_shadow->setAccessibleName(m_shadow->text());
    m_shadowSize = new ValueSlider(range(StyleRanges::shadowRadius), false, tr("Shadow size"),
                                   [this](double v) { changeStyle([v](StylePreset& s) { s.shadowRadius = v; }); }, box);
    m_shadowOpacity = new ValueSlider(range(StyleRanges::shadowOpacity), true, tr("Shadow opacity"),
                                      [this](double v) { changeStyle([v](StylePreset& s) { s.shadowOpacity = v; }); }, box);
    m_background = picker({tr("None (transparent)"), tr("Solid color"), tr("Gradient")}, tr("Background"), box);

    // Both wells and the label between them sit in one widget, so the form can hide the whole row,
    // while refresh() can hide the label and the second well on their own.
    m_colorRow = new QWidget(box);
    auto* colors = new QHBoxLayout(m_colorRow);
    colors->setContentsMargins(0, 0, 0, 0);
    m_color1 = new ColorWell(tr("Color"), [this](const RGBA& c) { changeStyle([c](StylePreset& s) { s.color1 = c; }); }, m_colorRow);
    m_toLabel = new QLabel(tr("to"), m_colorRow);
    m_color2 = new ColorWell(tr("to"), [this](const RGBA& c) { changeStyle([c](StylePreset& s) { s.color2 = c; }); }, m_colorRow);
    colors->addWidget(m_color1);
    colors->addWidget(m_toLabel);
    colors->addWidget(m_color2);
    colors->addStretch();

    m_lookForm->addRow(tr("Corner radius"), m_cornerRadius);
    m_lookForm->addRow(tr("Padding"), m_padding);
    m_lookForm->addRow(QString(), m_shadow);
    m_lookForm->addRow(tr("Shadow size"), m_shadowSize);
    m_lookForm->addRow(tr("Shadow opacity"), m_shadowOpacity);
    m_lookForm->addRow(tr("Background"), m_background);
    m_lookForm->addRow(tr("Color"), m_colorRow);

    connect(m_shadow, &QCheckBox::toggled, this,
            [this](bool on) { changeStyle([on](StylePreset& s) { s.shadow = on; }); });
    connect(m_background, &QComboBox::currentIndexChanged, this, [this](int i) {
        changeStyle([i](StylePreset& s) { s.background = caseAt<BackgroundKind>(i); });
    });
    return box;
}

QWidget* StyleSettingsView::buildPresetsSection()
{
    auto* box = section(tr("Presets"), m_styleGroup);
    auto* column = new QVBoxLayout(box);
    // Preset rows have a layout of their own, so rebuildPresetRows() can empty it without touching
    // the name field and buttons below.
    m_presetRows = new QVBoxLayout;
    column->addLayout(m_presetRows);

    auto* saveRow = new QHBoxLayout;
    m_presetName = new QLineEdit(box);
    m_presetName->setPlaceholderText(tr("Preset name"));
    m_presetName->setAccessibleName(tr("Preset name"));
    auto* save = new QPushButton(tr("Save Current"), box);
    save->setAccessibleName(save->text());
    save->setAutoDefault(false);
    saveRow->addWidget(m_presetName, 1);
    saveRow->addWidget(save);
    column->addLayout(saveRow);

    auto* reset = new QPushButton(tr("Reset to Default Look"), box);
    reset->setAccessibleName(reset->text());
    reset->setAutoDefault(false);
    column->addWidget(reset, 0, Qt::AlignLeft);

    // Shared by the button and the Enter key. The text is passed on as typed, with no check here
    // even when it is empty, and the field is cleared only after the call has used it.
    const auto saveCurrent = [this] {
        PresetActions::saveCurrent(m_settings, m_presetName->text());
        m_presetName->clear();
    };
    connect(save, &QPushButton::clicked, this, saveCurrent);
    connect(m_presetName, &QLineEdit::returnPressed, this, saveCurrent);
    connect(reset, &QPushButton::clicked, this, [this] { PresetActions::resetToDefaultLook(m_settings); });
    return box;
}

void StyleSettingsView::rebuildPresetRows()
{
    // The rows go later: the click that removes a row is still being delivered to it.
    while (QLayoutItem* item = m_presetRows->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            // Hidden at once, because the row would otherwise stay visible until the event loop
            // deletes it.
            row->hide();
            row->deleteLater();
        }
        // takeAt() hands over the layout item but not its widget, so the two are disposed of
        // separately: the item now, the row through deleteLater().
        delete item;
    }
    m_applyButtons.clear();
    m_deleteButtons.clear();
    // Kept as a copy for refresh() to compare with; if it were not updated, each later refresh
    // would find a difference and rebuild the rows again.
    m_shownPresets = m_settings.stylePresets();

    for (const StylePreset& preset : m_shownPresets) {
        auto* row = new QWidget(m_styleGroup);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLabel(row);
        name->setTextFormat(Qt::PlainText); // the user's own text, never markup
        name->setText(preset.name);
        name->setAccessibleName(preset.name);
        auto* apply = new QPushButton(tr("Apply"), row);
        apply->setAutoDefault(false);
        apply->setAccessibleName(tr("Apply preset %1").arg(preset.name));
        auto* remove = new QToolButton(row);
        remove->setAutoRaise(true);
        remove->setIcon(QIcon::fromTheme(QStringLiteral("user-trash"),
                                         style()->standardIcon(QStyle::SP_TrashIcon)));
        remove->setToolTip(tr("Delete preset"));
        remove->setAccessibleName(tr("Delete preset %1").arg(preset.name));
        line->addWidget(name, 1);
        line->addWidget(apply);
        line->addWidget(remove);
        m_presetRows->addWidget(row);
        m_applyButtons.append(apply);
        m_deleteButtons.append(remove);

        // Captured by value, since the click comes after the loop has ended and m_shownPresets may
        // have been replaced by then. Apply uses the preset as it stood when the row was built;
        // once the list differs, refresh() makes new rows.
        const StylePreset saved = preset;
        connect(apply, &QPushButton::clicked, this, [this, saved] { PresetActions::apply(m_settings, saved); });
        connect(remove, &QToolButton::clicked, this, [this, id = preset.id] { PresetActions::remove(m_settings, id); });
    }
}

void StyleSettingsView::refresh()
{
    const StylePreset style = m_settings.style();
    const StyleForm::Rows rows = StyleForm::rows(m_settings.spotlight(), m_settings.styleEnabled(),
                                                 style, m_settings.stylePresets().size());

    showCase(m_frame, m_settings.deviceFrame());
    showChecked(m_autoRedact, m_settings.autoRedact());
    showCase(m_spotlight, m_settings.spotlight());
    m_strength->setValue(m_settings.spotlightAmount());
    // setRowVisible() takes the label along; hiding the slider alone would leave the word
    // "Strength" standing.
    m_spotlightForm->setRowVisible(m_strength, rows.strength);
    showCase(m_highlight, m_settings.autoHighlight());

    showChecked(m_styleEnabled, m_settings.styleEnabled());
    // Disabled, not hidden: child widgets are inert while their parent is, so the controls inside
    // need no handling one by one.
    m_styleGroup->setEnabled(rows.lookEnabled);

    m_cornerRadius->setValue(style.cornerRadius);
    m_padding->setValue(style.padding);
    showChecked(m_shadow, style.shadow);
    // Set even while the rows are hidden, so the sliders are right as soon as the shadow is
    // switched on again.
    m_shadowSize->setValue(style.shadowRadius);
    m_shadowOpacity->setValue(style.shadowOpacity);
    m_lookForm->setRowVisible(m_shadowSize, rows.shadowRows);
    m_lookForm->setRowVisible(m_shadowOpacity, rows.shadowRows);
    showCase(m_background, style.background);
    m_color1->setColor(style.color1);
    m_color2->setColor(style.color2);
    m_lookForm->setRowVisible(m_colorRow, rows.colorRow);
    // With a solid background colorRow is true and secondColor false, so only the first well
    // remains; with no background the whole row is gone.
    m_toLabel->setVisible(rows.secondColor);
    m_color2->setVisible(rows.secondColor);

    // Compares the lists by value, so an added, removed, renamed or reordered preset counts as a
    // difference. When the lists are equal, the rows stay in place together with any keyboard
    // focus on their buttons.
    if (m_settings.stylePresets() != m_shownPresets)
        rebuildPresetRows();
}

} // namespace glimso
