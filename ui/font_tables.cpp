/*
 * Reads the table directory of a font held in memory and builds an edited copy that lists one
 * bitmap strike under a new family name. SingleStrikeFace drives the rest: it gets the checked
 * directory from ReadFontTables, picks out two tables by tag, has FindStrike locate the record to
 * keep and RenamedTable build a fresh naming table, and only then copies the file and patches it.
 * The source bytes are never changed, and the first error found is returned as it is. The bounds
 * checks come before the reads that depend on them, because the small read and write helpers check
 * nothing themselves.
 */
#include "font_tables.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace quorin {
namespace {

// Numbers in the file are big-endian. Every caller has checked the bounds.
std::uint32_t Read16(std::span<const std::uint8_t> data, std::size_t at) {
    return std::uint32_t(data[at]) << 8 | data[at + 1];
}

std::uint32_t Read32(std::span<const std::uint8_t> data, std::size_t at) {
    return Read16(data, at) << 16 | Read16(data, at + 2);
}

// Keeps only the low 16 bits of the value, so a caller storing a size or an offset has to know
// that it fits.
void Write16(std::span<std::uint8_t> data, std::size_t at, std::uint32_t value) {
    data[at] = std::uint8_t(value >> 8);
    data[at + 1] = std::uint8_t(value);
}

void Write32(std::span<std::uint8_t> data, std::size_t at, std::uint32_t value) {
    Write16(data, at, value >> 16);
    Write16(data, at + 2, value & 0xffff);
}

// The result points into `tables` and lives no longer than that vector. If a tag occurs twice, the
// first entry wins.
const FontTable* Find(const FontTables& tables, std::string_view tag) {
    const auto found = std::find_if(tables.begin(), tables.end(), [tag](const FontTable& table) {
        return std::string_view(table.tag.data(), table.tag.size()) == tag;
    });
    return found == tables.end() ? nullptr : &*found;
}

// The bitmap location table ("EBLC") is a version, a count and then one
// 48-byte record per strike. A record points at its index of glyph data by
// an offset from the table's start, so it can move within the table.
constexpr std::size_t StrikeHeaderSize = 8, StrikeRecordSize = 48;
// Byte positions inside one strike record; the height is a single byte.
constexpr std::size_t IndexArrayAt = 0, IndexCountAt = 8, PixelsHighAt = 45;
constexpr std::size_t IndexEntrySize = 8;

// Returns where the matching record starts, counted from the beginning of the file and not of the
// table.
std::variant<std::size_t, FontTableError> FindStrike(std::span<const std::uint8_t> font,
                                                     const FontTable& table, int pixels) {
    if (table.length < StrikeHeaderSize) return FontTableError::StrikeTableDamaged;
    const std::uint32_t count = Read32(font, table.offset + 4);
    // Dividing the room that is left avoids a product that might overflow. A table of 104 bytes
    // has room for (104 - 8) / 48 = 2 records, so a count of 3 is refused. Once this holds, every
    // record read in the loop lies inside the table.
    if (count > (table.length - StrikeHeaderSize) / StrikeRecordSize)
        return FontTableError::StrikeTableDamaged;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = table.offset + StrikeHeaderSize + StrikeRecordSize * i;
        // The first record of the right height is taken. As the height is one byte, a request
        // outside 0 to 255 matches nothing and ends as NoSuchStrike.
        if (font[record + PixelsHighAt] != pixels) continue;
        // Qt reads the strike's index once it is the only one: it has to be there.
        const std::uint64_t index = Read32(font, record + IndexArrayAt);
        const std::uint64_t entries = Read32(font, record + IndexCountAt);
        // The sum is made in 64 bits, where two 32-bit fields cannot wrap it. An index at 56 with
        // 2 entries needs a table of at least 56 + 2 * 8 = 72 bytes.
        if (index + entries * IndexEntrySize > table.length)
            return FontTableError::StrikeTableDamaged;
        return record;
    }
    return FontTableError::NoSuchStrike;
}

// The naming table ("name") is a format, a count, the offset of its strings
// and one 12-byte record per name, each pointing at its string there.
constexpr std::size_t NameHeaderSize = 6, NameRecordSize = 12;
constexpr std::uint32_t MacintoshPlatform = 1;
// The family, the full name, and the typographic and WWS families that a
// newer file may carry: any of them left unchanged would give the face the
// original family after all.
constexpr std::uint32_t FamilyNames[] = {1, 4, 16, 21};

std::variant<FontBytes, FontTableError> RenamedTable(std::span<const std::uint8_t> font,
                                                     const FontTable& table,
                                                     std::string_view family) {
    if (table.length < NameHeaderSize) return FontTableError::NameTableDamaged;
    // From here on positions count from the start of this copy, not of the file.
    FontBytes names(font.begin() + std::ptrdiff_t(table.offset),
                    font.begin() + std::ptrdiff_t(table.offset + table.length));
    const std::size_t count = Read16(names, 2);
    const std::size_t strings = Read16(names, 4);
    // The second test also keeps the subtraction `names.size() - strings` below from going under
    // zero.
    if (NameHeaderSize + NameRecordSize * count > names.size() || strings > names.size())
        return FontTableError::NameTableDamaged;
    FontBytes roman(family.begin(), family.end());
    FontBytes utf16;
    // ASCII becomes big-endian UTF-16 by putting a zero byte before each character: 'M' turns into
    // 00 4D.
    for (const char c : family) utf16.insert(utf16.end(), {0, std::uint8_t(c)});
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = NameHeaderSize + NameRecordSize * i;
        if (std::find(std::begin(FamilyNames), std::end(FamilyNames), Read16(names, record + 6)) ==
            std::end(FamilyNames))
            continue;
        const FontBytes& text = Read16(names, record) == MacintoshPlatform ? roman : utf16;
        // A string's offset counts from the start of the string area, and new strings go at the
        // current end. With 500 bytes and strings starting at 100, an 18-character name in UTF-16
        // lands at 400 and the next one at 436.
        const std::size_t at = names.size() - strings;
        // Tested before the writes, since both the length and the offset must fit their 16-bit
        // fields.
        if (at + text.size() > 0xffff) return FontTableError::NamesTooLong;
        Write16(names, record + 8, std::uint32_t(text.size()));
        Write16(names, record + 10, std::uint32_t(at));
        names.insert(names.end(), text.begin(), text.end());
    }
    return names;
}

}  // namespace

const char* Describe(FontTableError error) {
    switch (error) {
        case FontTableError::Truncated:
            return "the file is cut short";
        case FontTableError::TablePastEnd:
            return "a table lies beyond the end of the file";
        case FontTableError::TablesOverlap:
            return "two tables overlap";
        case FontTableError::NoStrikeTable:
            return "the font has no bitmap strikes";
        case FontTableError::StrikeTableDamaged:
            return "the bitmap location table is damaged";
        case FontTableError::NoSuchStrike:
            return "the font has no strike of that size";
        case FontTableError::NoNameTable:
            return "the font has no naming table";
        case FontTableError::NameTableDamaged:
            return "the naming table is damaged";
        case FontTableError::NamesTooLong:
            return "the naming table would grow too long";
        case FontTableError::FileTooLarge:
            return "the file would grow too large";
    }
    // Reached only by a value that is none of the enumerators; the switch has no default.
    return "the font cannot be edited";
}

std::variant<FontTables, FontTableError> ReadFontTables(std::span<const std::uint8_t> font) {
    constexpr std::size_t DirectoryStart = 12, EntrySize = 16;
    if (font.size() < DirectoryStart) return FontTableError::Truncated;
    const std::size_t count = Read16(font, 4);
    if (DirectoryStart + EntrySize * count > font.size()) return FontTableError::Truncated;
    FontTables tables;
    tables.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        FontTable table;
        table.entry = DirectoryStart + EntrySize * i;
        std::copy_n(font.begin() + std::ptrdiff_t(table.entry), 4, table.tag.begin());
        table.offset = Read32(font, table.entry + 8);
        table.length = Read32(font, table.entry + 12);
        // Comparing with the bytes left after the offset avoids adding two numbers from the file;
        // the first test keeps that subtraction from wrapping.
        if (table.offset > font.size() || table.length > font.size() - table.offset)
            return FontTableError::TablePastEnd;
        tables.push_back(table);
    }
    FontTables byPlace;
    std::copy_if(tables.begin(), tables.end(), std::back_inserter(byPlace),
                 [](const FontTable& table) { return table.length > 0; });
    std::sort(byPlace.begin(), byPlace.end(),
              [](const FontTable& a, const FontTable& b) { return a.offset < b.offset; });
    // Once sorted by offset, comparing neighbours is enough to rule out any overlap. A table at
    // 100 of length 50 allows the next at 150 but not at 149. The sorting is done on a copy, so
    // the result keeps the directory's order.
    for (std::size_t i = 1; i < byPlace.size(); ++i)
        if (byPlace[i].offset < byPlace[i - 1].offset + byPlace[i - 1].length)
            return FontTableError::TablesOverlap;
    return tables;
}

std::variant<FontBytes, FontTableError> SingleStrikeFace(std::span<const std::uint8_t> font,
                                                         int pixels, std::string_view family) {
    const auto read = ReadFontTables(font);
    if (const auto* error = std::get_if<FontTableError>(&read)) return *error;
    const FontTables& tables = std::get<FontTables>(read);

    const FontTable* strikes = Find(tables, "EBLC");
    if (!strikes) return FontTableError::NoStrikeTable;
    const auto strike = FindStrike(font, *strikes, pixels);
    if (const auto* error = std::get_if<FontTableError>(&strike)) return *error;

    const FontTable* naming = Find(tables, "name");
    if (!naming) return FontTableError::NoNameTable;
    auto renamed = RenamedTable(font, *naming, family);
    if (const auto* error = std::get_if<FontTableError>(&renamed)) return *error;
    const FontBytes& names = std::get<FontBytes>(renamed);

    FontBytes edited(font.begin(), font.end());
    const std::size_t first = strikes->offset + StrikeHeaderSize;
    // The first slot exists because a strike was found. Its index offset counts from the table's
    // start, so the record still holds after the move. The other records stay behind as bytes that
    // the new count no longer covers.
    std::copy_n(font.begin() + std::ptrdiff_t(std::get<std::size_t>(strike)), StrikeRecordSize,
                edited.begin() + std::ptrdiff_t(first));
    Write32(edited, strikes->offset + 4, 1);

    while (edited.size() % 4 != 0) edited.push_back(0);  // tables start on 4-byte boundaries
    if (edited.size() + names.size() > std::numeric_limits<std::uint32_t>::max())
        return FontTableError::FileTooLarge;
    // The directory entry has to be written before the names are appended, while the file's size
    // is still the offset at which they will start. The old naming table stays in place, but this
    // entry no longer points to it.
    Write32(edited, naming->entry + 8, std::uint32_t(edited.size()));
    Write32(edited, naming->entry + 12, std::uint32_t(names.size()));
    edited.insert(edited.end(), names.begin(), names.end());
    return edited;
}

}  // namespace quorin
