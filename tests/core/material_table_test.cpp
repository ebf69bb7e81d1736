/*
 * Pins the built-in material table and the two readers of its lines, MaterialDisplayText for
 * showing and LineGravityRange for calculating. A line is text in which commas set off the name
 * from one gravity, or from a low and a high one. The table tests fix order and content, so an
 * edit to any line has to be matched here, in the digest and perhaps in the counts and positions.
 * The reader tests use hand-written lines first, and the gravity test then goes through the whole
 * table with strtod as the reference.
 */
#include "material_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "number_text.h"

namespace quorin {
namespace {

// The cast to unsigned char matters because tolower is undefined for a negative char other than
// EOF.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (auto& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

TEST(MaterialTable, HoldsTheLinesInTheirFixedOrder) {
    const auto& table = MaterialTable();
    ASSERT_EQ(table.size(), 203u);
    EXPECT_EQ(table.front(), "achroite (tourmaline),3.03,3.10");
    EXPECT_EQ(table.back(), "zoisite,3.35");
    EXPECT_EQ(table[11], "anatase,3.90");
    EXPECT_EQ(table[14], "anatase,3.90");
    EXPECT_EQ(table[142], "quartz,2.66");

    // Two commas mean a low and a high gravity, as in "CZ,5.60,6.00".
    const auto ranges = std::count_if(table.begin(), table.end(), [](std::string_view line) {
        return std::count(line.begin(), line.end(), ',') == 2;
    });
    EXPECT_EQ(ranges, 106);

    // The list is mostly alphabetical but keeps eight lines out of order.
    std::vector<int> outOfOrder;
    // Each line is compared only with the one before it, ignoring case, and is noted by its
    // one-based number: index 4 gives 5. Equal neighbours do not count as out of order.
    for (std::size_t k = 1; k < table.size(); ++k)
        if (Lowered(table[k]) < Lowered(table[k - 1])) outOfOrder.push_back(int(k) + 1);
    EXPECT_EQ(outOfOrder, (std::vector<int>{5, 15, 22, 77, 81, 95, 182, 197}));

    std::vector<std::string_view> capitals;
    for (auto line : table)
        if (std::isupper(static_cast<unsigned char>(line[0]))) capitals.push_back(line);
    EXPECT_EQ(capitals,
              (std::vector<std::string_view>{"CZ,5.60,6.00", "GGG,7.02", "SOAP,5.50", "YAG,4.55"}));
}

// Every name and gravity of the 203 lines, pinned by one 64-bit FNV-1a digest
// of the lines, each ended by '\n': a digit changed in any gravity changes
// the results and must change this test too.
TEST(MaterialTable, HoldsExactlyTheKnownLines) {
    std::uint64_t digest = 0xcbf29ce484222325u;
    for (const std::string_view line : MaterialTable()) {
        // Going through unsigned char keeps a byte above 127 from being sign-extended into the
        // upper bits of the digest.
        for (const char c : line)
            digest = (digest ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
        // Folding in the line end makes the boundaries count: "ab","c" and "a","bc" give different
        // digests.
        digest = (digest ^ '\n') * 0x100000001b3u;
    }
    EXPECT_EQ(digest, 0xbfc6d922f09f5f28u) << std::hex << digest;
}

TEST(MaterialDisplayText, ReplacesOnlyTheCommas) {
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        {"achroite (tourmaline),3.03,3.10", "achroite (tourmaline) 3.03 - 3.10"},
        {"amber,1.10", "amber 1.10"},
        {"dioptase,3.3", "dioptase 3.3"},
        {"diopside,3.20,3.20", "diopside 3.20 - 3.20"},
        {"CZ,5.60,6.00", "CZ 5.60 - 6.00"},
        {"strontium titanate,5.13", "strontium titanate 5.13"},
        {"no comma", "no comma"},
    };
    for (const auto& c : cases) EXPECT_EQ(MaterialDisplayText(c.line), c.shown);
}

// A high of 0 marks a line with a single gravity; "3.20,3.20" keeps 3.20 in both.
TEST(LineGravityRange, ReadsEveryLineOfTheTable) {
    const struct {
        const char* line;
        double low;
        double high;
    } cases[] = {
        {"achroite (tourmaline),3.03,3.10", 3.03, 3.10},
        {"amber,1.10", 1.10, 0},
        {"dioptase,3.3", 3.3, 0},
        {"diopside,3.20,3.20", 3.20, 3.20},
        {"anatase,3.90", 3.90, 0},
    };
    for (const auto& c : cases) {
        const auto range = LineGravityRange(c.line);
        EXPECT_EQ(range.low, c.low) << c.line;
        EXPECT_EQ(range.high, c.high) << c.line;
    }
    // Every table gravity is the double nearest its text, within 1.10 .. 8.10.
    for (auto line : MaterialTable()) {
        // strtod needs text ended by a NUL, which a string_view does not promise. It stops at the
        // next comma, so the low value is read without cutting the text.
        const std::string text(line);
        const auto first = text.find(',');
        const auto second = text.find(',', first + 1);
        const auto range = LineGravityRange(line);
        EXPECT_EQ(range.low, std::strtod(text.c_str() + first + 1, nullptr)) << line;
        EXPECT_EQ(range.high, second == std::string::npos
                                  ? 0.0
                                  : std::strtod(text.c_str() + second + 1, nullptr))
            << line;
        EXPECT_GE(range.low, 1.10) << line;
        EXPECT_LE(std::max(range.low, range.high), 8.10) << line;
        // A single gravity has high 0, which would fail the order check.
        if (range.high != 0) {
            EXPECT_LE(range.low, range.high) << line;
        }
    }
}

TEST(LineGravityRange, ReadsThePointWhateverTheCurrentSeparator) {
    // With ',' as the separator, a reader that followed the setting could not take "4.00". The
    // setting is process-wide, so it is put back before the checks; otherwise later tests in the
    // same process would inherit it.
    SetDecimalSeparator(',');
    const auto range = LineGravityRange("ruby (corundum),4.00,4.10");
    SetDecimalSeparator('.');
    EXPECT_EQ(range.low, 4.00);
    EXPECT_EQ(range.high, 4.10);
}

}  // namespace
}  // namespace quorin
