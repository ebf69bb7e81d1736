#include "window_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <fontconfig/fontconfig.h>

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

// A TrueType "MS Sans Serif" that fontconfig knows, wherever it is; none
// where fontconfig hides bitmap fonts, as Debian's does. A face in Windows'
// own bitmap format (sserife.fon) is passed over: fontconfig finds no
// characters in it, so Qt would draw its text in another font.
QString FontconfigFile() {
    FcPattern* pattern =
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, "MS Sans Serif", FC_FONTFORMAT,
                       FcTypeString, "TrueType", static_cast<char*>(nullptr));
    FcObjectSet* properties = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
    // Only the system's fonts: the application's own, which fontconfig lists
    // as well, include every file that this program has already loaded.
    FcFontSet* system = FcConfigGetFonts(nullptr, FcSetSystem);
    FcFontSet* fonts =
        system ? FcFontSetList(nullptr, &system, 1, pattern, properties) : nullptr;
    QString file;
    for (int i = 0; fonts && i < fonts->nfont && file.isEmpty(); ++i) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) == FcResultMatch)
            file = QFile::decodeName(reinterpret_cast<const char*>(path));
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(properties);
    FcPatternDestroy(pattern);
    return file;
}

// The family that the file adds to the application's fonts, or none.
QString AddFontFile(const QString& file) {
    if (file.isEmpty()) return {};
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0) return {};
    return QFontDatabase::applicationFontFamilies(id).value(0);
}

}  // namespace

QFont LoadWindowFont(const QString& wineFile) {
    QString family = AddFontFile(FontconfigFile());
    if (family.isEmpty()) family = AddFontFile(wineFile);
    if (!family.isEmpty()) return QFont(family, 8);
    qWarning("Quorin: the window font MS Sans Serif (%s, from the package fonts-wine) "
             "was not found, so the windows use the system's sans instead.",
             qPrintable(wineFile));
    return SystemSans();
}

const QFont& WindowFont() {
    static const QFont font =
        BitmapStrikeFits() ? LoadWindowFont(QString::fromLatin1(MsSansSerifFile)) : SystemSans();
    return font;
}
