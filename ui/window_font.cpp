#include "window_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <cstdint>
#include <span>
#include <variant>

#include <fontconfig/fontconfig.h>

#include "font_tables.h"
#include "window_facts.h"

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
    font.setPointSize(facts::WindowFont.points);
    return font;
}

// A TrueType "MS Sans Serif" that fontconfig knows, wherever it is; none
// where fontconfig hides bitmap fonts, as Debian's does. A face in Windows'
// own bitmap format (sserife.fon) is passed over: fontconfig finds no
// characters in it, so Qt would draw its text in another font.
QString FontconfigFile() {
    FcPattern* pattern =
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, facts::WindowFont.family, FC_FONTFORMAT,
                       FcTypeString, "TrueType", static_cast<char*>(nullptr));
    FcObjectSet* properties = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
    // Only the system's fonts: the application's own, which fontconfig lists
    // as well, include every file that this program has already loaded.
    FcFontSet* system = FcConfigGetFonts(nullptr, FcSetSystem);
    FcFontSet* fonts = system ? FcFontSetList(nullptr, &system, 1, pattern, properties) : nullptr;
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

// The ten-point face is the font file itself with two tables changed: the
// bitmap location table lists the 16-pixel strike alone, so that it is the
// first and only size Qt sees, and the naming table gives it a family of its
// own, so that 8 pt in the window font never resolves to it.
constexpr int TenPointPixels = 16;
constexpr char TenPointFamilyName[] = "MS Sans Serif 16px";

// The file's 16-pixel strike as a family of its own; none when the file has
// no such strike (a scalable copy draws 10 pt as it is asked anyway), and a
// warning when the file is damaged.
QString AddTenPointFace(const QString& file) {
    if (file.isEmpty()) return {};
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = input.readAll();
    const auto face =
        quorin::SingleStrikeFace(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           std::size_t(bytes.size())),
                                 TenPointPixels, TenPointFamilyName);
    if (const auto* error = std::get_if<quorin::FontTableError>(&face)) {
        if (*error != quorin::FontTableError::NoStrikeTable &&
            *error != quorin::FontTableError::NoSuchStrike)
            qWarning(
                "Quorin: the window font %s cannot be read (%s), so the About window's "
                "heading uses the 8-point face.",
                qPrintable(file), quorin::Describe(*error));
        return {};
    }
    const quorin::FontBytes& font = std::get<quorin::FontBytes>(face);
    const int id = QFontDatabase::addApplicationFontFromData(
        QByteArray(reinterpret_cast<const char*>(font.data()), qsizetype(font.size())));
    if (id < 0) return {};
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    if (family != QLatin1String(TenPointFamilyName)) {
        // A name the renaming missed: the face would join the window font's
        // family and draw its 8 pt at 16 pixels.
        QFontDatabase::removeApplicationFont(id);
        return {};
    }
    return family;
}

// The window font and the file it came from; no file for the system's sans.
struct LoadedFont {
    QFont font;
    QString file;
};

LoadedFont LoadWindowFont(const QString& wineFile) {
    for (const QString& file : {FontconfigFile(), wineFile}) {
        const QString family = AddFontFile(file);
        if (!family.isEmpty()) return {QFont(family, facts::WindowFont.points), file};
    }
    qWarning(
        "Quorin: the window font MS Sans Serif (%s, from the package fonts-wine) "
        "was not found, so the windows use the system's sans instead.",
        qPrintable(wineFile));
    return {SystemSans(), {}};
}

const LoadedFont& Loaded() {
    static const LoadedFont loaded = BitmapStrikeFits()
                                         ? LoadWindowFont(QString::fromLatin1(MsSansSerifFile))
                                         : LoadedFont{SystemSans(), {}};
    return loaded;
}

}  // namespace

WindowFonts LoadWindowFonts(const QString& wineFile) {
    const LoadedFont loaded = LoadWindowFont(wineFile);
    return {loaded.font, AddTenPointFace(loaded.file)};
}

const QFont& WindowFont() {
    return Loaded().font;
}

// Only the About window's heading draws ten points, so the face is made when
// that window is first built, not while the main window waits to be shown.
const QString& TenPointFamily() {
    static const QString family = AddTenPointFace(Loaded().file);
    return family;
}
