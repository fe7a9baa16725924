#pragma once

#include "settings/settings_window_hooks.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSlider;

namespace glimso {

class AppSettings;

// The Output tab: where and how captures are saved, sized and delivered. Every control
// writes through at once; a text the store refuses is shown refused and not written.
class OutputTab : public QWidget {
    Q_OBJECT
public:
    OutputTab(AppSettings& settings, const SettingsWindowHooks& hooks, QWidget* parent = nullptr);

    // Shows the stored value of `property` ("" for all), and the rows that follow from it.
    void refresh(const QString& property = {});
    void chooseFolder();

private:
    QWidget* folderRow();
    QWidget* fileNameBlock();
    QWidget* nextIdRow();
    QWidget* maxWidthRow();
    QWidget* qualityRow();
    QCheckBox* toggle(const QString& text, bool (AppSettings::*get)() const, void (AppSettings::*set)(bool));
    // Writes a text field's value; a refusal is said beside it.
    void writeField(const QString& key, QLineEdit* field, QLabel* refusal);
    void updateRows();
    void updateExample();
    void updateFolder();

    AppSettings& settings_;
    const SettingsWindowHooks& hooks_;
    QFormLayout* form_ = nullptr;
    QCheckBox* saveToFile_ = nullptr;
    QLabel* folderPath_ = nullptr;
    QLabel* folderState_ = nullptr;
    QWidget* folder_ = nullptr;
    QComboBox* format_ = nullptr;
    QWidget* fileName_ = nullptr;
    QLineEdit* template_ = nullptr;
    QLabel* templateRefusal_ = nullptr;
    QLabel* example_ = nullptr;
    QWidget* nextId_ = nullptr;
    QLineEdit* nextIdField_ = nullptr;
    QLabel* nextIdRefusal_ = nullptr;
    QComboBox* idDigits_ = nullptr;
    QComboBox* sizeLock_ = nullptr;
    QComboBox* outputScale_ = nullptr;
    QLineEdit* maxWidth_ = nullptr;
    QLabel* maxWidthSuffix_ = nullptr;
    QLabel* maxWidthRefusal_ = nullptr;
    QWidget* quality_ = nullptr;
    QSlider* qualitySlider_ = nullptr;
    QLabel* qualityText_ = nullptr;
    std::vector<std::pair<QCheckBox*, bool (AppSettings::*)() const>> toggles_;
    bool showingStored_ = false;
};

} // namespace glimso
