// The frame that the window manager draws around a window's client area:
// title bar and borders, known only once the window has been mapped.
//   openbox, mapped  -> (1, 20, 1, 5)     no window manager, or not yet mapped -> (0, 0, 0, 0)
#pragma once

#include <QMargins>

class QWidget;

QMargins FrameMargins(const QWidget* window);

// Whether margins read from the platform describe a frame: none at all means
// not framed (yet), and one read while the window manager is still building
// the frame can come out negative.
bool IsWindowFrame(const QMargins& frame);
