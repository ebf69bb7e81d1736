// The font of the main window and all its controls: "MS Sans Serif" 8 pt,
// whose text is 13 pixels high at 96 dpi, as the window's layout assumes.
//
// Wine's free MS Sans Serif is a bitmap TrueType that Debian's fontconfig
// hides. A TrueType MS Sans Serif that fontconfig does know comes first;
// otherwise Wine's file is loaded from where fonts-wine puts it. Without
// either the window uses the system's sans at 8 pt.
#pragma once

#include <QFont>
#include <QString>

inline constexpr char MsSansSerifFile[] = "/usr/share/wine/fonts/ms_sans_serif.ttf";

// "MS Sans Serif" 8 pt from the file that fontconfig names for it, else from
// wineFile, else the system's sans at 8 pt.
QFont LoadWindowFont(const QString& wineFile);

// LoadWindowFont(MsSansSerifFile), loaded once; the system sans at 8 pt on a
// screen where the bitmap font cannot be drawn true (not 96 dpi, or scaled).
const QFont& WindowFont();
