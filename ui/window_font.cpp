#include "window_font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

namespace {

// MS Sans Serif is a bitmap font: its 13-pixel strike is drawn as it stands,
// and only at 96 dpi with one device pixel per pixel do its advances match
// it. Anywhere else its letters sit far apart, so the window takes the
// system's scalable sans instead and scales its layout to that.
bool BitmapStrikeFits() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return !screen ||
           (qFuzzyCompare(screen->logicalDotsPerInchY(), 96.0) && screen->devicePixelRatio() == 1);
}

QFont SystemSans() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(8);
    return font;
}

}  // namespace

QFont LoadWindowFont(const QString& fontFile) {
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) return QFont(families.front(), 8);
    }
    qWarning("Quorin: the window font MS Sans Serif (%s, from the package fonts-wine) "
             "was not found, so the windows use the system's sans instead.",
             qPrintable(fontFile));
    return SystemSans();
}

const QFont& WindowFont() {
    static const QFont font =
        BitmapStrikeFits() ? LoadWindowFont(QString::fromLatin1(MsSansSerifFile)) : SystemSans();
    return font;
}
