// The colours that the windows paint themselves, as RGB.
#pragma once

#include <QColor>

// The main window's background; the About window's panel shares it, and the
// gem pictures are drawn on a near match so that they blend in.
inline constexpr QColor FormBackground(192, 220, 192);

// The About window's own background, a dark teal.
inline constexpr QColor AboutBackground(0, 128, 128);

// The classic 3-D edges of a panel and an edit box: white where light falls,
// greys on the shadow side, light grey between.
inline constexpr QColor EdgeHighlight(255, 255, 255);
inline constexpr QColor EdgeLight(192, 192, 192);
inline constexpr QColor EdgeShadow(128, 128, 128);
inline constexpr QColor EdgeDarkShadow(64, 64, 64);

// The About window's instructions: a red heading over blue text.
inline constexpr QColor HelpHeadingColour(255, 0, 0);
inline constexpr QColor HelpTextColour(0, 0, 255);
