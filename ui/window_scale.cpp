#include "window_scale.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "window_facts.h"
#include "window_font.h"

// A broader font (a fallback sans) must widen the layout as much as a taller
// one heightens it, or neighbouring labels run into each other: the widest
// caption measures how much broader.
LayoutScale::LayoutScale(const QFont& font) {
    const QFontMetrics metrics(font);
    const double taller = double(metrics.height()) / DesignTextHeight;
    const double wider =
        double(metrics.horizontalAdvance(QString::fromUtf8(facts::WidestCaption))) /
        facts::WidestCaptionWidth;
    factor_ = std::max(taller, wider);
}

int LayoutScale::operator()(int pixels) const {
    return int(std::lround(pixels * factor_));
}

QPoint LayoutScale::operator()(const QPoint& point) const {
    return {(*this)(point.x()), (*this)(point.y())};
}

QSize LayoutScale::operator()(const QSize& size) const {
    return {(*this)(size.width()), (*this)(size.height())};
}

QRect LayoutScale::operator()(const QRect& rect) const {
    const QPoint topLeft = (*this)(rect.topLeft());
    const QPoint bottomRight = (*this)(rect.topLeft() + QPoint(rect.width(), rect.height()));
    return {topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())};
}

const LayoutScale& Scale() {
    static const LayoutScale scale(WindowFont());
    return scale;
}
