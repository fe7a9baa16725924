#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace glimso {

// Registration states of the login item. Linux autostart only ever yields notRegistered
// or enabled; the other two are kept so the settings window can treat every platform alike.
enum class LoginItemStatus { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

// The XDG autostart entry that starts Glimso at login: pure helpers over its text.
namespace autostart {

inline constexpr auto entryFileName = "glimso.desktop";

// One Exec argument quoted as the Desktop Entry format asks: '%' doubled, the argument
// put in double quotes when it holds a reserved character, then the value escapes
// (backslash, newline, tab) applied on top.
QString quoteExecArgument(const QString& argument);

// The path autostart should run: the AppImage file when running from one (its mount
// point changes every launch), else the running binary.
QString executableToStart(const QString& applicationFilePath, const QString& appImagePath);

// The whole entry that starts `executable` at login.
QByteArray entryText(const QString& executable, const QString& comment);

// Hides an entry that the system folders provide, so it does not start at login.
QByteArray hiddenEntryText();

// Whether an entry's text starts a program at login: it needs a [Desktop Entry] group
// without Hidden=true and without X-GNOME-Autostart-enabled=false.
bool textIsEnabled(const QByteArray& text);

// Where entries live: the user's folder wins over the system folders, in order.
struct Folders {
    QString user;              // $XDG_CONFIG_HOME/autostart
    QStringList system;        // each $XDG_CONFIG_DIRS entry + /autostart

    static Folders standard();
};

} // namespace autostart

// Mirrors whether Glimso starts at login and switches it. Writes only the user's own
// autostart folder; an entry the system folders provide is overridden, never touched.
// Main thread only.
class LoginItem : public QObject {
    Q_OBJECT
public:
    explicit LoginItem(QObject* parent = nullptr);
    LoginItem(autostart::Folders folders, QString executable, QObject* parent = nullptr);

    LoginItemStatus status() const { return status_; }
    std::optional<QString> lastError() const { return lastError_; }
    // A registration waiting for approval counts as on, so the switch stays on meanwhile.
    bool isEnabled() const
    {
        return status_ == LoginItemStatus::enabled || status_ == LoginItemStatus::requiresApproval;
    }

    void setEnabled(bool on);
    void refresh();

    // Shows the user's autostart folder, the nearest thing Linux has to a login-items page.
    static void openSystemSettingsLoginItems();

signals:
    void statusChanged(LoginItemStatus status);
    void lastErrorChanged(const std::optional<QString>& lastError);

private:
    QString userEntryPath() const;
    LoginItemStatus readStatus() const;
    bool systemEntryEnabled() const;
    std::optional<QString> writeUserEntry(const QByteArray& text) const;
    std::optional<QString> removeUserEntry() const;
    void setLastError(const std::optional<QString>& error);

    autostart::Folders folders_;
    QString executable_;
    LoginItemStatus status_ = LoginItemStatus::notRegistered;
    std::optional<QString> lastError_;
};

} // namespace glimso
