#pragma once

#include "settings/style_preset.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace glimso {

class AppSettings;
class ColorWell;
class ValueSlider;

// The Style tab: device frame, privacy, spotlight and highlight, the switch for styling,
// the current look field by field and the saved presets. Every control writes to the
// store at once; what the form shows is always read back from it, so a change made
// elsewhere (a reset, the command line) shows at once too.
class StyleSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit StyleSettingsView(AppSettings& settings, QWidget* parent = nullptr);

    // For tests: the widgets by their role.
    QWidget* lookAndPresets() const { return m_styleGroup; }
    QLineEdit* presetNameField() const { return m_presetName; }
    // The buttons of the shown preset rows, in list order.
    QList<QPushButton*> applyButtons() const { return m_applyButtons; }
    QList<QAbstractButton*> deleteButtons() const { return m_deleteButtons; }
    ValueSlider* strengthSlider() const { return m_strength; }
    ValueSlider* shadowSizeSlider() const { return m_shadowSize; }
    ValueSlider* shadowOpacitySlider() const { return m_shadowOpacity; }
    ValueSlider* cornerRadiusSlider() const { return m_cornerRadius; }
    ValueSlider* paddingSlider() const { return m_padding; }
    QWidget* colorRow() const { return m_colorRow; }
    ColorWell* secondColorWell() const { return m_color2; }

private:
    QWidget* buildFrameSection();
    QWidget* buildPrivacySection();
    QWidget* buildSpotlightSection();
    QWidget* buildSwitchSection();
    QWidget* buildLookSection();
    QWidget* buildPresetsSection();
    template <typename Change> void changeStyle(Change change);
    void refresh();
    void rebuildPresetRows();

    AppSettings& m_settings;
    QComboBox* m_frame = nullptr;
    QCheckBox* m_autoRedact = nullptr;
    QFormLayout* m_spotlightForm = nullptr;
    QComboBox* m_spotlight = nullptr;
    ValueSlider* m_strength = nullptr;
    QComboBox* m_highlight = nullptr;
    QCheckBox* m_styleEnabled = nullptr;
    QWidget* m_styleGroup = nullptr;
    QFormLayout* m_lookForm = nullptr;
    ValueSlider* m_cornerRadius = nullptr;
    ValueSlider* m_padding = nullptr;
    QCheckBox* m_shadow = nullptr;
    ValueSlider* m_shadowSize = nullptr;
    ValueSlider* m_shadowOpacity = nullptr;
    QComboBox* m_background = nullptr;
    QWidget* m_colorRow = nullptr;
    ColorWell* m_color1 = nullptr;
    QLabel* m_toLabel = nullptr;
    ColorWell* m_color2 = nullptr;
    QVBoxLayout* m_presetRows = nullptr;
    QList<StylePreset> m_shownPresets;
    QList<QPushButton*> m_applyButtons;
    QList<QAbstractButton*> m_deleteButtons;
    QLineEdit* m_presetName = nullptr;
};

} // namespace glimso
