#include "window_frame.h"

#include <QRect>
#include <QWidget>
#include <QWindow>

// The widget keeps its own copy of the frame, refreshed only when its window
// is moved or resized; the native window reads it afresh once the window
// manager has configured the window since the last read.
QMargins FrameMargins(const QWidget* window) {
    if (const QWindow* native = window->windowHandle()) return native->frameMargins();
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

bool IsWindowFrame(const QMargins& frame) {
    return !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 &&
           frame.bottom() >= 0;
}
