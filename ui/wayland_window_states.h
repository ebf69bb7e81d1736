// Maximised and full-screen windows under Qt's Wayland plugin.
//
// Our windows have size limits and offer no maximising, yet a Wayland
// compositor may still configure them maximised or full screen (Qt's own
// title bar draws a maximise button whatever the window asks for, and
// showMaximized() asks too). xdg-shell then requires the window to take
// exactly the maximised size it was given, and a strict compositor (weston)
// ends the connection when it does not. Qt 6.4's Wayland plugin clamps the
// size of an xdg-shell configure to the window's minimum and maximum size,
// maximised or not, so the window would commit its limited size and the
// program would end with a protocol error.
//
// A window followed here drops its maximum size on the platform window as
// soon as it is asked to maximise or go full screen, before the compositor's
// answer arrives, so that Qt commits the size the compositor configures; the
// controls keep their places and the larger window shows more background.
// Once the compositor reports the window back in its normal state, the limit
// holds again:
//   showMaximized() on a 401 x 170 window -> the compositor's maximised size
//   showNormal() afterwards               -> 401 x 170 again, limits as before
//
// On any other platform nothing changes. Built with Qt 6.5 or later, the
// follower is left out: e2e.wayland (on weston, which enforces the size)
// shows whether that Qt still clamps, and the version bound in
// wayland_window_states.cpp moves up if it does.
#pragma once

class QWidget;

// True when the application runs on Qt's Wayland platform plugin.
bool RunsOnWayland();

// Follows a top-level window's maximised and full-screen states on Wayland;
// does nothing elsewhere. Call once, before the window is first shown.
void FollowWaylandWindowStates(QWidget* window);
