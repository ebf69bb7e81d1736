#include "wayland_window_states.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

// Qt 6.4 clamps a maximised or full-screen configure to the window's
// limits; see the header.
#define QUORIN_QT_CLAMPS_MAXIMISED_CONFIGURE (QT_VERSION < QT_VERSION_CHECK(6, 5, 0))

#if QUORIN_QT_CLAMPS_MAXIMISED_CONFIGURE
namespace {

// Watches the widget for its platform window, and the platform window for
// the states it is asked for and the states the compositor reports.
class WaylandStateFollower : public QObject {
public:
    explicit WaylandStateFollower(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        attach();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            // A widget gets its platform window on creation (WinIdChange), which
            // showMaximized() on a hidden window does before it asks for the state.
            if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) attach();
        } else if (watched == handle_ && event->type() == QEvent::WindowStateChange &&
                   event->spontaneous()) {
            // The state of the compositor's last configure, as Qt has applied it.
            if (!(handle_->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                restoreLimit();
        }
        return false;
    }

private:
    void attach() {
        QWindow* handle = window_->windowHandle();
        if (!handle || handle == handle_) return;
        handle_ = handle;
        handle->installEventFilter(this);
        // Emitted as the request leaves (the title bar's button, showMaximized())
        // and again when a compositor's own configure changes the state.
        connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) liftLimit();
        });
    }

    // Qt reads the limit when it applies the compositor's configure; without
    // one it takes the configured size as it stands.
    void liftLimit() {
        if (lifted_) return;
        lifted_ = true;
        handle_->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    // Only once the compositor has the window back in its normal state: until
    // then a commit at the limited size would still break the maximised state.
    // The widget's own limit is the one Qt gave the platform window before.
    void restoreLimit() {
        if (!lifted_) return;
        lifted_ = false;
        handle_->setMaximumSize(window_->maximumSize());
    }

    QWidget* window_;
    QPointer<QWindow> handle_;
    bool lifted_ = false;
};

}  // namespace
#endif

bool RunsOnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void FollowWaylandWindowStates(QWidget* window) {
#if QUORIN_QT_CLAMPS_MAXIMISED_CONFIGURE
    if (RunsOnWayland()) new WaylandStateFollower(window);
#else
    Q_UNUSED(window);
#endif
}
