// The font of the main window and all its controls: "MS Sans Serif" 8 pt,
// whose text is 13 pixels high at 96 dpi, as the window's layout assumes.
//
// Wine's free MS Sans Serif is a bitmap TrueType that Debian's fontconfig
// hides. A TrueType MS Sans Serif that fontconfig does know comes first;
// otherwise Wine's file is loaded from where fonts-wine puts it. Without
// either the window uses the system's sans at 8 pt.
//
// The font holds strikes of 13, 16 and 20 pixels, and Windows draws 8 pt with
// the first and 10 pt with the second. Qt knows a bitmap face by its first
// strike only, so 10 pt would come out at 13 pixels as well: the 16-pixel
// strike is loaded once more as a family of its own, for text of 10 points.
//   QFont(font.family(), 8)        -> 13 pixels high
//   QFont(font.family(), 10)       -> 13 pixels high, the same strike
//   QFont(tenPointFamily, 10)      -> 16 pixels high
#pragma once

#include <QFont>
#include <QString>

inline constexpr char MsSansSerifFile[] = "/usr/share/wine/fonts/ms_sans_serif.ttf";

struct WindowFonts {
    QFont font;              // "MS Sans Serif" 8 pt, or the system's sans at 8 pt
    QString tenPointFamily;  // the 16-pixel strike's family; empty when there is none
};

// MS Sans Serif from the file that fontconfig names for it, else from
// wineFile, else the system's sans at 8 pt and no ten-point family.
WindowFonts LoadWindowFonts(const QString& wineFile);

// LoadWindowFonts(MsSansSerifFile), each loaded once on first use; the
// system sans at 8 pt on a screen where the bitmap font cannot be drawn true
// (not 96 dpi, or scaled), and then no ten-point family: the sans draws 10 pt
// as it is asked.
const QFont& WindowFont();
const QString& TenPointFamily();
