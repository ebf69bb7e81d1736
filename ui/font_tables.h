// The tables of a TrueType file held in memory, and the one edit the window
// font needs: a bitmap font cut down to a single strike under a family name
// of its own, so that Qt, which knows a bitmap face by its first strike only,
// draws that strike at its size.
//
//   Wine's MS Sans Serif, 16, "MS Sans Serif 16px"
//       -> the same file listing only its 16-pixel strike, family "MS Sans Serif 16px"
//   a scalable font (no bitmap location table)   -> FontTableError::NoStrikeTable
//   a bitmap font without a 16-pixel strike      -> FontTableError::NoSuchStrike
//   a file cut short in its table directory      -> FontTableError::Truncated
//
// Plain bytes in and out: no toolkit, nothing read beyond the bytes given,
// whatever they hold. A file that is damaged is refused with the reason, never
// half edited.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace quorin {

enum class FontTableError {
    Truncated,           // shorter than its header and table directory
    TablePastEnd,        // the directory places a table beyond the end of the file
    TablesOverlap,       // two tables share bytes, so editing one would change the other
    NoStrikeTable,       // no bitmap location table ("EBLC"): not a bitmap font
    StrikeTableDamaged,  // its strike records, or the kept strike's index, run past the table
    NoSuchStrike,        // no strike of the pixel size asked for
    NoNameTable,         // no naming table ("name")
    NameTableDamaged,    // its records or its strings start beyond the table
    NamesTooLong,        // the new names would lie beyond the 64 KiB a name offset reaches
    FileTooLarge,        // the edited file would lie beyond the 4 GiB a table offset reaches
};

// A short English phrase for messages: "the file is cut short", ...
const char* Describe(FontTableError error);

// One entry of the table directory: the table's tag ("EBLC"), where its
// 16-byte entry is in the file, and where the table itself lies.
struct FontTable {
    std::array<char, 4> tag{};
    std::size_t entry = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};

using FontTables = std::vector<FontTable>;

// The table directory, once every table is known to lie inside the file and
// none to share bytes with another (tables of length 0 share nothing).
std::variant<FontTables, FontTableError> ReadFontTables(std::span<const std::uint8_t> font);

using FontBytes = std::vector<std::uint8_t>;

// The file with the strike `pixels` high as its only strike and `family`
// (plain ASCII) as its family, full, typographic and WWS family names; or why
// not. The strike's record moves to the front of the bitmap location table,
// pointing at the same glyph data as before; the naming table is rewritten at
// the end of the file with the new names after the old strings. Checksums are
// left as they were: nothing that reads the font checks them.
std::variant<FontBytes, FontTableError> SingleStrikeFace(std::span<const std::uint8_t> font,
                                                         int pixels, std::string_view family);

}  // namespace quorin
