#include "window_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringEncoder>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <iterator>
#include <optional>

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

// Big-endian numbers of the file. The callers check the tables' bounds
// first; one that would lie beyond the end still reads as 0, not past it.
quint16 Read16(QByteArrayView data, qsizetype at) {
    if (at < 0 || at > data.size() - 2) return 0;
    return qFromBigEndian<quint16>(data.data() + at);
}

quint32 Read32(QByteArrayView data, qsizetype at) {
    if (at < 0 || at > data.size() - 4) return 0;
    return qFromBigEndian<quint32>(data.data() + at);
}

// A table of a TrueType file: where its entry in the table directory is,
// and where the table itself lies.
struct FontTable {
    qsizetype entry;
    qsizetype offset;
    qsizetype length;
};

std::optional<FontTable> FindTable(const QByteArray& font, QByteArrayView tag) {
    constexpr qsizetype DirectoryStart = 12, EntrySize = 16;
    if (font.size() < DirectoryStart) return std::nullopt;
    for (qsizetype i = 0, count = Read16(font, 4); i < count; ++i) {
        const qsizetype entry = DirectoryStart + EntrySize * i;
        if (entry + EntrySize > font.size()) break;
        if (QByteArrayView(font).sliced(entry, 4) != tag) continue;
        const FontTable table{entry, Read32(font, entry + 8), Read32(font, entry + 12)};
        if (table.offset + table.length > font.size()) break;
        return table;
    }
    return std::nullopt;
}

// The bitmap location table ("EBLC") is a count and then one 48-byte record
// per strike, which points into the table by offsets from the table's start;
// a record moves without changing what it points to.
bool KeepOnlyStrike(QByteArray& font, int pixels) {
    constexpr qsizetype HeaderSize = 8, RecordSize = 48, PixelsHighAt = 45;
    const std::optional<FontTable> table = FindTable(font, "EBLC");
    if (!table || table->length < HeaderSize) return false;
    const qsizetype first = table->offset + HeaderSize;
    for (qsizetype i = 0, count = Read32(font, table->offset + 4); i < count; ++i) {
        const qsizetype record = first + RecordSize * i;
        if (record + RecordSize > table->offset + table->length) break;
        if (quint8(font.at(record + PixelsHighAt)) != pixels) continue;
        font.replace(first, RecordSize, font.mid(record, RecordSize));
        qToBigEndian<quint32>(1, font.data() + table->offset + 4);
        return true;
    }
    return false;
}

// The naming table ("name") is a count, the offset of its strings and one
// 12-byte record per name, each pointing at its string. A copy with the new
// strings after the old ones goes to the end of the file; the directory's
// checksum is left as it was, since nothing that reads the font checks it.
bool SetFamilyName(QByteArray& font, const QString& family) {
    constexpr qsizetype HeaderSize = 6, RecordSize = 12;
    constexpr quint16 MacintoshPlatform = 1;
    // The family, the full name, and the typographic and WWS families that a
    // newer file may carry: any of them left unchanged would give the face
    // the window font's family after all.
    constexpr quint16 FamilyNames[] = {1, 4, 16, 21};
    const std::optional<FontTable> table = FindTable(font, "name");
    if (!table || table->length < HeaderSize) return false;
    QByteArray names = font.mid(table->offset, table->length);
    if (names.size() < HeaderSize) return false;
    const qsizetype strings = Read16(names, 4);
    const qsizetype count = Read16(names, 2);
    if (HeaderSize + RecordSize * count > names.size() || strings > names.size()) return false;
    const QByteArray utf16 = QStringEncoder(QStringEncoder::Utf16BE).encode(family);
    const QByteArray roman = family.toLatin1();  // the name is plain ASCII
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype record = HeaderSize + RecordSize * i;
        const quint16 name = Read16(names, record + 6);
        if (std::find(std::begin(FamilyNames), std::end(FamilyNames), name) ==
            std::end(FamilyNames))
            continue;
        const QByteArray& text = Read16(names, record) == MacintoshPlatform ? roman : utf16;
        const qsizetype at = names.size() - strings;
        if (at + text.size() > 0xffff) return false;
        qToBigEndian<quint16>(quint16(text.size()), names.data() + record + 8);
        qToBigEndian<quint16>(quint16(at), names.data() + record + 10);
        names += text;
    }
    font.append((4 - font.size() % 4) % 4, '\0');  // tables start on 4-byte boundaries
    qToBigEndian<quint32>(quint32(font.size()), font.data() + table->entry + 8);
    qToBigEndian<quint32>(quint32(names.size()), font.data() + table->entry + 12);
    font += names;
    return true;
}

// The file's 16-pixel strike as a family of its own; none when the file has
// no such strike (a scalable copy draws 10 pt as it is asked anyway).
QString AddTenPointFace(const QString& file) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) return {};
    QByteArray font = input.readAll();
    if (!KeepOnlyStrike(font, TenPointPixels) ||
        !SetFamilyName(font, QLatin1String(TenPointFamilyName)))
        return {};
    const int id = QFontDatabase::addApplicationFontFromData(font);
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

const WindowFonts& Fonts() {
    static const WindowFonts fonts = BitmapStrikeFits()
                                         ? LoadWindowFonts(QString::fromLatin1(MsSansSerifFile))
                                         : WindowFonts{SystemSans(), {}};
    return fonts;
}

}  // namespace

WindowFonts LoadWindowFonts(const QString& wineFile) {
    for (const QString& file : {FontconfigFile(), wineFile}) {
        const QString family = AddFontFile(file);
        if (!family.isEmpty()) return {QFont(family, 8), AddTenPointFace(file)};
    }
    qWarning("Quorin: the window font MS Sans Serif (%s, from the package fonts-wine) "
             "was not found, so the windows use the system's sans instead.",
             qPrintable(wineFile));
    return {SystemSans(), {}};
}

const QFont& WindowFont() {
    return Fonts().font;
}

const QString& TenPointFamily() {
    return Fonts().tenPointFamily;
}
