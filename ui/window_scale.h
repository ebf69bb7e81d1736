// Both windows are laid out in pixels for a screen on which the window font's
// text is 13 pixels high (8 points at 96 dpi). Where it is taller or shorter
// (another dpi, QT_FONT_DPI, a fallback font), places and sizes follow the
// text in proportion, so that nothing overlaps or is cut:
//   text height 13 -> scale 1      (401 x 170 stays 401 x 170)
//   text height 20 -> scale 20/13  (401 x 170 becomes 617 x 262)
//   a sans whose captions run 30% wider -> scale 1.3
// A device pixel ratio (QT_SCALE_FACTOR) needs nothing here: Qt already
// scales the whole window, text included, and the text height in logical
// pixels stays 13.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "window_facts.h"

class QWidget;

class LayoutScale {
public:
    static constexpr int DesignTextHeight = facts::TextHeight;

    // The scale at which text of `font` fits as the design's text does: the
    // larger of its height and its width against the design font's.
    explicit LayoutScale(const QFont& font);
    explicit LayoutScale(double factor) : factor_(factor) {}

    double factor() const { return factor_; }
    int operator()(int pixels) const;
    QPoint operator()(const QPoint& point) const;
    QSize operator()(const QSize& size) const;
    // Scales the corners, so that neighbouring boxes stay neighbours.
    QRect operator()(const QRect& rect) const;

private:
    double factor_;
};

// The scale of both windows: that of the window font, measured once.
const LayoutScale& Scale();
