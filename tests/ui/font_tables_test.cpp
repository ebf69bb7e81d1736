// The window font's one-strike face, made from a small bitmap font built here
// (three strikes, a few names, one other table), intact and damaged.
#include "font_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace quorin {
namespace {

// Twelve ASCII characters, so 12 bytes as a Macintosh name and 24 in UTF-16. The size arithmetic
// in NewNamesMustStayWithinReach depends on this length.
constexpr char Family[] = "Fixture 16px";

// Writes big-endian, as font files are laid out. Bits above the low 16 are dropped silently, and
// both bytes must already exist: [] neither grows the vector nor checks the range.
void Put16(FontBytes& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = std::uint8_t(value >> 8);
    bytes[at + 1] = std::uint8_t(value);
}

void Put32(FontBytes& bytes, std::size_t at, std::uint32_t value) {
    Put16(bytes, at, value >> 16);
    Put16(bytes, at + 2, value & 0xffff);
}

// Reads through at(), so an offset outside the file throws and fails the test instead of reading
// stray memory.
std::uint32_t Get16(const FontBytes& bytes, std::size_t at) {
    return std::uint32_t(bytes.at(at)) << 8 | bytes.at(at + 1);
}

std::uint32_t Get32(const FontBytes& bytes, std::size_t at) {
    return Get16(bytes, at) << 16 | Get16(bytes, at + 2);
}

struct FixtureName {
    std::uint32_t platform;  // 1 Macintosh (one byte a character), 3 Windows (UTF-16BE)
    std::uint32_t id;        // 1 family, 2 style, 4 full name, 16 typographic family
    std::string text;
};

struct FixtureShape {
    // 16 sits between two other sizes, so keeping it means moving record 1 onto record 0. The
    // damage cases also rely on 16 being record 1.
    std::vector<int> strikes{13, 16, 20};
    // Covers both encodings and every id the edit has to tell apart: 1, 4 and 16 get the new
    // family name, 2 must not.
    std::vector<FixtureName> names{{3, 1, "Fixture Sans"},
                                   {3, 2, "Regular"},
                                   {3, 4, "Fixture Sans"},
                                   {1, 1, "Fixture Sans"},
                                   {3, 16, "Fixture"}};
    // Pushes the first string's offset up to this value, which brings the 16-bit offset limit
    // within reach without thousands of names.
    std::size_t stringPadding = 0;  // unnamed bytes before the strings
};

// Where the fixture put things, for the rows that damage them.
struct Fixture {
    FontBytes bytes;
    // Positions of the directory entries, not of the tables: 12 bytes of header, then 16 per
    // entry. Within an entry the tag is at +0, the table's offset at +8 and its length at +12.
    // Build must list the tables in this order.
    static constexpr std::size_t StrikesEntry = 12, GlyphsEntry = 28, NamesEntry = 44;
    std::size_t strikes = 0, glyphs = 0, names = 0;  // table offsets
    std::size_t strikesLength = 0, namesLength = 0;

    // File offset of record i: 8 bytes of table header, then 48 per record. With the default shape
    // the table starts at 60, so record 1 is at 60 + 8 + 48 = 116.
    std::size_t strikeRecord(std::size_t i) const { return strikes + 8 + 48 * i; }
};

FontBytes Encoded(const FixtureName& name) {
    FontBytes text;
    for (const char c : name.text) {
        // A zero high byte makes UTF-16BE of an ASCII character: "F" becomes 00 46. That holds
        // only for text below 0x80.
        if (name.platform != 1) text.push_back(0);
        text.push_back(std::uint8_t(c));
    }
    return text;
}

// Header, a directory of "EBLC", "glyf" and "name", and the three tables.
// Each strike's record points at an 8-byte index entry after the records.
Fixture Build(const FixtureShape& shape = {}) {
    Fixture font;
    FontBytes& b = font.bytes;
    // Zeroed room for the header and three entries, filled in last, once the offsets and lengths
    // are known. Entry bytes +4 to +7 stay zero.
    b.assign(12 + 16 * 3, 0);
    Put32(b, 0, 0x00010000);
    Put16(b, 4, 3);

    const std::size_t count = shape.strikes.size();
    // Must be set before strikeRecord is called, since that counts from it. Three strikes give a
    // length of 8 + 144 + 24 = 176.
    font.strikes = b.size();
    font.strikesLength = 8 + 48 * count + 8 * count;
    b.resize(b.size() + font.strikesLength, 0);
    Put32(b, font.strikes, 0x00020000);
    Put32(b, font.strikes + 4, std::uint32_t(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = font.strikeRecord(i);
        // Counted from the start of the table, not of the file or the record: 152, 160 and 168 for
        // three strikes. A record can therefore move within the table and still find its entry.
        Put32(b, record, std::uint32_t(8 + 48 * count + 8 * i));  // its index entry
        Put32(b, record + 4, 8);
        Put32(b, record + 8, 1);
        // Both pixel sizes, horizontal at +44 and vertical at +45, get the same value; it must fit
        // in one byte.
        b[record + 44] = b[record + 45] = std::uint8_t(shape.strikes[i]);
        b[record + 46] = 1;
        // The strike's own position serves as a marker, so a test can follow a kept record's index
        // offset and see which strike it leads to.
        Put16(b, font.strikes + 8 + 48 * count + 8 * i, std::uint32_t(i));  // its glyphs
    }

    font.glyphs = b.size();
    // A filler that differs from the zeroes elsewhere, so that a moved or overwritten table shows
    // up in the comparison.
    b.resize(b.size() + 16, 0xab);

    font.names = b.size();
    const std::size_t strings = 6 + 12 * shape.names.size();
    FontBytes storage(shape.stringPadding, 0);
    FontBytes table(strings, 0);
    Put16(table, 2, std::uint32_t(shape.names.size()));
    // Where the strings begin, counted from the table's start: 6 + 12 * 5 = 66 for the default
    // names.
    Put16(table, 4, std::uint32_t(strings));
    for (std::size_t i = 0; i < shape.names.size(); ++i) {
        const FontBytes text = Encoded(shape.names[i]);
        const std::size_t record = 6 + 12 * i;
        Put16(table, record, shape.names[i].platform);
        Put16(table, record + 6, shape.names[i].id);
        Put16(table, record + 8, std::uint32_t(text.size()));
        // Taken before the text is appended, so it is where this name will begin. It counts from
        // the start of the strings, padding included; the default names get 0, 24, 38, 62 and 74.
        Put16(table, record + 10, std::uint32_t(storage.size()));
        storage.insert(storage.end(), text.begin(), text.end());
    }
    table.insert(table.end(), storage.begin(), storage.end());
    font.namesLength = table.size();
    b.insert(b.end(), table.begin(), table.end());

    const std::pair<const char*, std::size_t> entries[] = {
        {"EBLC", font.strikes}, {"glyf", font.glyphs}, {"name", font.names}};
    // Same order as entries above; the two arrays are read with one index.
    const std::size_t lengths[] = {font.strikesLength, 16, font.namesLength};
    for (std::size_t i = 0; i < 3; ++i) {
        std::copy_n(entries[i].first, 4, b.begin() + std::ptrdiff_t(12 + 16 * i));
        Put32(b, 12 + 16 * i + 8, std::uint32_t(entries[i].second));
        Put32(b, 12 + 16 * i + 12, std::uint32_t(lengths[i]));
    }
    return font;
}

// Every name of the edited file's naming table as the file states it,
// through the record's own offset and length.
std::vector<FixtureName> NamesOf(const FontBytes& font) {
    const auto read = ReadFontTables(font);
    // If the file is refused, std::get throws and the calling test fails there.
    const FontTables& tables = std::get<FontTables>(read);
    const auto table = std::find_if(tables.begin(), tables.end(), [](const FontTable& t) {
        return std::string_view(t.tag.data(), 4) == "name";
    });
    EXPECT_NE(table, tables.end());
    // EXPECT lets the function go on, and ASSERT cannot be used where a value is returned, so this
    // return keeps the end iterator from being dereferenced.
    if (table == tables.end()) return {};
    const std::size_t at = table->offset;
    std::vector<FixtureName> names;
    for (std::size_t i = 0, count = Get16(font, at + 2); i < count; ++i) {
        const std::size_t record = at + 6 + 12 * i;
        // Three parts add up: the table's place in the file, the start of the strings within the
        // table, and the name's offset within the strings.
        const std::size_t start = at + Get16(font, at + 4) + Get16(font, record + 10);
        const std::size_t length = Get16(font, record + 8);
        EXPECT_LE(start + length, table->offset + table->length) << "name " << i;
        std::string text;
        const bool wide = Get16(font, record) != 1;
        // Wide text is read from its second byte in steps of two, keeping the low bytes: 00 46 00
        // 69 gives "Fi". Characters above 0xFF would lose their high byte.
        for (std::size_t c = wide ? 1 : 0; c < length; c += wide ? 2 : 1)
            text.push_back(char(font.at(start + c)));
        names.push_back({Get16(font, record), Get16(font, record + 6), text});
    }
    return names;
}

// For failure messages; one name looks like 3/1 "Fixture Sans".
std::string Show(const std::vector<FixtureName>& names) {
    std::string shown;
    for (const FixtureName& name : names)
        shown += std::to_string(name.platform) + "/" + std::to_string(name.id) + " \"" + name.text +
                 "\" ";
    return shown;
}

TEST(SingleStrikeFace, KeepsTheStrikeAndRenamesTheFamily) {
    const Fixture font = Build();
    const auto face = SingleStrikeFace(font.bytes, 16, Family);
    // The message after << is evaluated only when the assertion fails. On success the variant
    // holds bytes, and std::get for the error would throw.
    ASSERT_TRUE(std::holds_alternative<FontBytes>(face))
        << Describe(std::get<FontTableError>(face));
    const FontBytes& edited = std::get<FontBytes>(face);

    // The strike table stays where it was, now listing the 16-pixel record
    // alone, byte for byte: its index offset still finds the same glyphs.
    ASSERT_TRUE(std::holds_alternative<FontTables>(ReadFontTables(edited)));
    EXPECT_EQ(Get32(edited, Fixture::StrikesEntry + 8), font.strikes);
    EXPECT_EQ(Get32(edited, font.strikes + 4), 1u);
    // Compares record 0 of the result with record 1 of the source, where the 16-pixel strike was.
    EXPECT_TRUE(std::equal(edited.begin() + std::ptrdiff_t(font.strikeRecord(0)),
                           edited.begin() + std::ptrdiff_t(font.strikeRecord(1)),
                           font.bytes.begin() + std::ptrdiff_t(font.strikeRecord(1))));
    // Tables not edited keep their place and their bytes.
    EXPECT_EQ(Get32(edited, Fixture::GlyphsEntry + 8), font.glyphs);
    EXPECT_TRUE(std::equal(edited.begin() + std::ptrdiff_t(font.glyphs),
                           edited.begin() + std::ptrdiff_t(font.glyphs + 16),
                           font.bytes.begin() + std::ptrdiff_t(font.glyphs)));
    // The naming table moved to the end, on a 4-byte boundary.
    EXPECT_EQ(Get32(edited, Fixture::NamesEntry + 8) % 4, 0u);
    // The fixture is 406 bytes long, not a multiple of four, so the first place that meets both
    // checks is 408.
    EXPECT_GE(Get32(edited, Fixture::NamesEntry + 8), font.bytes.size());

    // Every family name is the new one, in its platform's encoding; the
    // style keeps its own.
    const std::vector<FixtureName> names = NamesOf(edited);
    // Renaming must neither drop nor merge records, even though several now carry the same text.
    ASSERT_EQ(names.size(), 5u) << Show(names);
    for (const FixtureName& name : names)
        EXPECT_EQ(name.text, name.id == 2 ? "Regular" : Family) << Show(names);
}

// The strike asked for may be anywhere in the list, the first included (its
// record then moves onto itself).
TEST(SingleStrikeFace, FindsTheStrikeWhereverItIsListed) {
    for (const std::vector<int>& strikes :
         {std::vector<int>{16}, std::vector<int>{16, 20}, std::vector<int>{11, 13, 20, 16}}) {
        const Fixture font = Build({.strikes = strikes});
        const auto face = SingleStrikeFace(font.bytes, 16, Family);
        ASSERT_TRUE(std::holds_alternative<FontBytes>(face)) << strikes.size() << " strikes";
        const FontBytes& edited = std::get<FontBytes>(face);
        EXPECT_EQ(Get32(edited, font.strikes + 4), 1u);
        EXPECT_EQ(edited[font.strikeRecord(0) + 45], 16);
        const std::size_t index = Get32(edited, font.strikeRecord(0));
        // For 11, 13, 20, 16 the kept record still holds offset 8 + 192 + 24 = 224, where Build
        // stored 3, the position of 16 in the list.
        EXPECT_EQ(Get16(edited, font.strikes + index),
                  std::uint32_t(std::find(strikes.begin(), strikes.end(), 16) - strikes.begin()));
    }
}

struct DamageCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Gets the whole Fixture, so that an edit can find its target through the recorded offsets.
    std::function<void(Fixture&)> damage;
    // Some damage breaks two rules, and then this fixes which is reported. In length_past_end the
    // strike table runs from 60 to 466, over its neighbours and past byte 406; TablePastEnd is
    // expected, not TablesOverlap.
    FontTableError error;
};

// GoogleTest finds this by argument type; without it a failing parameter would be printed as raw
// bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedFontTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFontTest, IsRefusedWithTheReason) {
    Fixture font = Build();
    // The values often miss by little: strike_index_past_table puts an 8-byte entry at 172 of 176,
    // ending at 180. The wrap-around case adds 0xfffffff0 and 0x20, which in 32 bits gives 0x10
    // and would seem to lie inside the file.
    GetParam().damage(font);
    const auto face = SingleStrikeFace(font.bytes, 16, Family);
    ASSERT_TRUE(std::holds_alternative<FontTableError>(face)) << "the damaged file was edited";
    EXPECT_EQ(std::get<FontTableError>(face), GetParam().error)
        << Describe(std::get<FontTableError>(face));
}

// Only ever shortens: erase, unlike resize, has no growing path for the
// optimiser to warn about.
void CutTo(Fixture& font, std::size_t size) {
    // The size must not exceed the present one. The directory is left alone, which is the point:
    // cut to 405 bytes, the naming table still claims to end at 406.
    font.bytes.erase(font.bytes.begin() + std::ptrdiff_t(size), font.bytes.end());
}

void Rename(Fixture& font, std::size_t entry, const char* tag) {
    // Copies exactly four characters, without the terminator. The table's bytes stay in place; it
    // just can no longer be found under its old tag.
    std::copy_n(tag, 4, font.bytes.begin() + std::ptrdiff_t(entry));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Damage, DamagedFontTest, ::testing::Values(
    DamageCase{"empty", [](Fixture& f) { CutTo(f, 0); }, FontTableError::Truncated},
    DamageCase{"cut_in_header", [](Fixture& f) { CutTo(f, 11); }, FontTableError::Truncated},
    DamageCase{"cut_in_directory", [](Fixture& f) { CutTo(f, 12 + 16 * 2 + 8); }, FontTableError::Truncated},
    DamageCase{"directory_counts_more_tables_than_fit", [](Fixture& f) { Put16(f.bytes, 4, 0xffff); }, FontTableError::Truncated},
    DamageCase{"cut_in_last_table", [](Fixture& f) { CutTo(f, f.bytes.size() - 1); }, FontTableError::TablePastEnd},
    DamageCase{"offset_past_end", [](Fixture& f) { Put32(f.bytes, Fixture::GlyphsEntry + 8, std::uint32_t(f.bytes.size() + 4)); }, FontTableError::TablePastEnd},
    DamageCase{"length_past_end", [](Fixture& f) { Put32(f.bytes, Fixture::StrikesEntry + 12, std::uint32_t(f.bytes.size())); }, FontTableError::TablePastEnd},
    DamageCase{"offset_and_length_wrap_around", [](Fixture& f) { Put32(f.bytes, Fixture::GlyphsEntry + 8, 0xfffffff0); Put32(f.bytes, Fixture::GlyphsEntry + 12, 0x20); }, FontTableError::TablePastEnd},
    DamageCase{"other_table_inside_strike_table", [](Fixture& f) { Put32(f.bytes, Fixture::GlyphsEntry + 8, std::uint32_t(f.strikes + 16)); }, FontTableError::TablesOverlap},
    DamageCase{"strike_table_runs_into_next", [](Fixture& f) { Put32(f.bytes, Fixture::StrikesEntry + 12, std::uint32_t(f.strikesLength + 4)); }, FontTableError::TablesOverlap},
    DamageCase{"two_entries_for_one_table", [](Fixture& f) { Put32(f.bytes, Fixture::NamesEntry + 8, std::uint32_t(f.strikes)); }, FontTableError::TablesOverlap},
    DamageCase{"no_strike_table", [](Fixture& f) { Rename(f, Fixture::StrikesEntry, "CBLC"); }, FontTableError::NoStrikeTable},
    DamageCase{"strike_table_shorter_than_header", [](Fixture& f) { Put32(f.bytes, Fixture::StrikesEntry + 12, 7); }, FontTableError::StrikeTableDamaged},
    DamageCase{"strike_count_past_table", [](Fixture& f) { Put32(f.bytes, f.strikes + 4, 4); }, FontTableError::StrikeTableDamaged},
    DamageCase{"strike_count_huge", [](Fixture& f) { Put32(f.bytes, f.strikes + 4, 0xffffffff); }, FontTableError::StrikeTableDamaged},
    DamageCase{"strike_index_past_table", [](Fixture& f) { Put32(f.bytes, f.strikeRecord(1), std::uint32_t(f.strikesLength - 4)); }, FontTableError::StrikeTableDamaged},
    DamageCase{"strike_index_count_huge", [](Fixture& f) { Put32(f.bytes, f.strikeRecord(1) + 8, 0xffffffff); }, FontTableError::StrikeTableDamaged},
    DamageCase{"no_16_pixel_strike", [](Fixture& f) { f.bytes[f.strikeRecord(1) + 45] = 15; }, FontTableError::NoSuchStrike},
    DamageCase{"no_strikes_at_all", [](Fixture& f) { Put32(f.bytes, f.strikes + 4, 0); }, FontTableError::NoSuchStrike},
    DamageCase{"no_name_table", [](Fixture& f) { Rename(f, Fixture::NamesEntry, "nane"); }, FontTableError::NoNameTable},
    DamageCase{"name_table_shorter_than_header", [](Fixture& f) { Put32(f.bytes, Fixture::NamesEntry + 12, 5); }, FontTableError::NameTableDamaged},
    DamageCase{"name_count_past_table", [](Fixture& f) { Put16(f.bytes, f.names + 2, 0x1000); }, FontTableError::NameTableDamaged},
    DamageCase{"strings_start_past_table", [](Fixture& f) { Put16(f.bytes, f.names + 4, std::uint32_t(f.namesLength + 1)); }, FontTableError::NameTableDamaged}
), [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });
// clang-format on

// A table of no bytes shares none, wherever the directory places it.
TEST(ReadFontTables, EmptyTableInsideAnotherIsNoOverlap) {
    Fixture font = Build();
    // Places the empty table at the first strike record, where a length of even one byte would be
    // an overlap.
    Put32(font.bytes, Fixture::GlyphsEntry + 8, std::uint32_t(font.strikes + 8));
    Put32(font.bytes, Fixture::GlyphsEntry + 12, 0);
    const auto read = ReadFontTables(font.bytes);
    ASSERT_TRUE(std::holds_alternative<FontTables>(read));
    const FontTables& tables = std::get<FontTables>(read);
    // The empty table is still listed, so the naming table remains the third.
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(std::string_view(tables[2].tag.data(), 4), "name");
    EXPECT_EQ(tables[2].entry, Fixture::NamesEntry);
    EXPECT_EQ(tables[2].offset, font.names);
    EXPECT_EQ(tables[2].length, font.namesLength);
    EXPECT_TRUE(std::holds_alternative<FontBytes>(SingleStrikeFace(font.bytes, 16, Family)));
}

// Name offsets are 16 bits: the new names must start below 64 KiB into the
// strings, and a table that only just leaves room still takes them.
TEST(SingleStrikeFace, NewNamesMustStayWithinReach) {
    // Four new names: three of 24 bytes (UTF-16), one of 12 (Macintosh).
    const std::size_t added = 3 * 24 + 12;
    // The fixture's own strings, 88 bytes: four Windows names at two bytes a character and
    // "Fixture Sans" once at one. They count in full, as the old strings stay in the table.
    const std::size_t ownStrings = 2 * (12 + 7 + 12 + 7) + 12;
    // Padding of 65535 - 84 - 88 = 65363 bytes, so old and new strings together come to exactly
    // 65535.
    const Fixture fits = Build({.stringPadding = 0xffff - added - ownStrings});
    EXPECT_TRUE(std::holds_alternative<FontBytes>(SingleStrikeFace(fits.bytes, 16, Family)));
    // One byte more makes 65536. The fixture's own offsets still fit in 16 bits, so only the added
    // names can cause the refusal.
    const Fixture over = Build({.stringPadding = 0xffff - added - ownStrings + 1});
    const auto face = SingleStrikeFace(over.bytes, 16, Family);
    ASSERT_TRUE(std::holds_alternative<FontTableError>(face));
    EXPECT_EQ(std::get<FontTableError>(face), FontTableError::NamesTooLong);
}

// The file the window font comes from, where fonts-wine is installed: the
// checks above must not refuse the real thing.
TEST(SingleStrikeFace, TakesWinesMsSansSerif) {
    const std::filesystem::path file = "/usr/share/wine/fonts/ms_sans_serif.ttf";
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << "fonts-wine is not installed";
    }
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator matter: without them this line would declare
    // a function. A file that cannot be read gives no bytes, which is refused as Truncated and
    // fails the assertion below.
    const FontBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto face = SingleStrikeFace(bytes, 16, Family);
    ASSERT_TRUE(std::holds_alternative<FontBytes>(face))
        << Describe(std::get<FontTableError>(face));
    // A size the real file lacks must be refused, not answered with the nearest strike.
    const auto missing = SingleStrikeFace(bytes, 15, Family);
    ASSERT_TRUE(std::holds_alternative<FontTableError>(missing));
    EXPECT_EQ(std::get<FontTableError>(missing), FontTableError::NoSuchStrike);
    for (const FixtureName& name : NamesOf(std::get<FontBytes>(face))) {
        // Only the family and full names are checked here; other ids in the real file are left
        // unexamined.
        if (name.id == 1 || name.id == 4) {
            EXPECT_EQ(name.text, Family) << Show({name});
        }
    }
}

}  // namespace
}  // namespace quorin
