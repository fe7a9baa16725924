#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QTimer;
class QWindow;

namespace glimso {

class PreviewThumbView;

// The one floating thumbnail of the last capture, bottom-right on the screen under the
// pointer: above other windows, never taking the focus, gone by itself after a few
// seconds unless hovered. A click opens the capture (`onClick`), its context menu pins it
// (`onPin`), a completed drag or the close button dismisses it; nothing does while a drag from it runs.
class FloatingPreview : public QObject {
    Q_OBJECT
public:
    explicit FloatingPreview(QObject* parent = nullptr);
    ~FloatingPreview() override;

    // What a click on the thumbnail does with the capture's file.
    std::function<void(const QString& file)> onClick;
    // What "Pin to Screen" in the thumbnail's context menu does with the file.
    std::function<void(const QString& file)> onPin;
    // Puts the thumbnail's window, made but not yet shown, on every workspace of the
    // desktop; the application plugs in the desktop's way.
    std::function<void(QWindow* window)> onAllWorkspaces;

    // Replaces any shown thumbnail with one of `image`, standing for `file`.
    void show(const QImage& image, const QString& file);
    // Removes the thumbnail at once.
    void dismiss();

    // The shown thumbnail's window, or null.
    PreviewThumbView* panel() const;
    // The pending automatic dismissal in milliseconds, or nothing while none is pending.
    std::optional<int> pendingDismissMs() const;

private:
    void scheduleDismiss(int ms);

    QPointer<PreviewThumbView> m_panel;
    QTimer* m_timer = nullptr;
};

} // namespace glimso
