/*
 * Pins down how text typed for a volume factor, a width and a material becomes a weight text, a
 * refusal or an exception. Each table of cases passes plain strings to CalculateResult, with the
 * material built either from a table line found by prefix or from typed text. Expected outcomes
 * come back as a kind plus text, while unreadable numbers and overflows come back as exceptions.
 * TypedGravityRange is also checked alone, and CalculateFromBoxes through a callback that records
 * which table lines it reads. The cases share no state, but many fix which of several bad inputs
 * is reported first.
 */
#include "weight_calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "number_text.h"

namespace quorin {
namespace {

using Kind = CalculationOutcome::Kind;

// The first line that starts with the prefix wins, so callers add a comma or space, as in
// "quartz," or "ruby ", to rule out longer names with the same beginning.
std::string_view Line(std::string_view prefix) {
    for (auto line : MaterialTable())
        if (line.substr(0, prefix.size()) == prefix) return line;
    // Non-fatal, because gtest's fatal macros need a function returning void. The caller carries
    // on with an empty line.
    ADD_FAILURE() << "no table line " << prefix;
    return {};
}

MaterialChoice Entry(std::string_view prefix) {
    return {true, Line(prefix)};
}
MaterialChoice Typed(std::string_view text) {
    return {false, text};
}

struct ResultCase {
    const char* name;
    const char* volFactor;
    const char* width;
    MaterialChoice material;
    const char* expected;
};

// The weight is width cubed times volume factor times gravity times .005: for quartz, 512 * .3 *
// 2.66 * .005 = 2.043, shown as 2.04. A range runs this once per gravity. The high weight is shown
// only if both the high gravity and the high weight are above zero, so width -8 drops it for ruby,
// and "2.5--3" drops it although -.3 would make that weight positive.
TEST(CalculateResult, WorkedExamplesAndTypedGravities) {
    // With factor .2 and width 10 the product 1000 * .2 * .005 is 1, so the weight equals the
    // typed gravity and the limit rows can probe 9999.99 directly. The comparison uses the
    // unrounded weight: 9999.991 would print as 9,999.99 but is still refused. Negative weights
    // have no such limit.
    const ResultCase cases[] = {
        {"quartz", ".300", "8", Entry("quartz,"), "2.04"},
        {"ruby range", ".285", "6.5", Entry("ruby "), "1.57 - 1.60"},
        {"equal range shows both", ".300", "8", Entry("diopside,"), "2.46 - 2.46"},
        {"typed range with spaces", ".25", "7", Typed("2.5 - 2.7"), "1.07 - 1.16"},
        {"over the limit", ".6", "100", Entry("glass,"), "Larger than 9,999.9 carats!"},
        {"zero volume factor, range entry", ".000", "8", Entry("achroite"), "0.00"},
        {"typed single gravity", ".25", "7", Typed("2.5"), "1.07"},
        {"typed range without spaces", ".25", "7", Typed("2.5-2.7"), "1.07 - 1.16"},
        {"high below low used as typed", ".25", "7", Typed("3-2"), "1.29 - 0.86"},
        {"zero high is no high", ".25", "7", Typed("2.5-0"), "1.07"},
        {"negative high is no high", ".25", "7", Typed("2.5--3"), "1.07"},
        {"width zero", ".300", "0", Entry("quartz,"), "0.00"},
        {"huge volume factor times zero width", "1e500", "0", Entry("quartz,"), "0.00"},
        {"negative width shows a negative low only", ".300", "-8", Entry("ruby "), "-3.07"},
        {"selected entry ignores the shown text", ".300", "8", Entry("quartz,"), "2.04"},
        {"spaces around numbers", " .300 ", " 8 ", Typed(" 2.66 "), "2.04"},
        {"grouped weight", ".3", "30", Typed("3"), "121.50"},
        {"grouped thousands", ".5", "80", Typed("2.5"), "3,200.00"},
        {"weight exactly at the limit", ".2", "10", Typed("9999.99"), "9,999.99"},
        {"next double above the limit", ".2", "10", Typed("9999.990000000002"),
         "Larger than 9,999.9 carats!"},
        {"rounds to the limit but is above it", ".2", "10", Typed("9999.991"),
         "Larger than 9,999.9 carats!"},
        {"only the high weight above", ".2", "10", Typed("5000-10001"),
         "Larger than 9,999.9 carats!"},
        {"negative weight below a million", "-.2", "10", Typed("12345.678"), "-12,345.70"},
        {"negative weight in exponent form", "-.2", "10", Typed("2.5e9"), "-2.5E09"},
        {"negative weight, a negative high is no high", "-.3", "8", Typed("2.5--3"), "-1.92"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = CalculateResult(c.volFactor, c.width, c.material);
        // The over-limit message counts as an ordinary result text too, not as a kind of its own.
        EXPECT_EQ(outcome.kind, Kind::ResultText);
        EXPECT_EQ(outcome.text, c.expected);
    }
}

// The order is: empty boxes, then the gravity, then the two numbers. So "abc" beside an empty
// width does nothing, and "x" beside the width "12a" gives InvalidGravity instead of a conversion
// error. "-2.5" is invalid because its first dash leaves an empty low part.
TEST(CalculateResult, NothingToDoAndInvalidGravityComeFirst) {
    const struct {
        const char* name;
        const char* volFactor;
        const char* width;
        MaterialChoice material;
        Kind expected;
    } cases[] = {
        {"start state: empty width", ".000", "", Typed("Material"), Kind::NothingToDo},
        {"empty volume factor", "", "8", Typed("2.5"), Kind::NothingToDo},
        {"empty width hides an invalid gravity", ".3", "", Typed("x"), Kind::NothingToDo},
        {"empty width hides a bad volume factor", "abc", "", Entry("quartz,"), Kind::NothingToDo},
        {"starting text is no gravity", ".000", "8", Typed("Material"), Kind::InvalidGravity},
        {"empty material text", ".3", "8", Typed(""), Kind::InvalidGravity},
        {"empty low part", ".3", "8", Typed("-2.5"), Kind::InvalidGravity},
        {"empty high part", ".3", "8", Typed("2.5-"), Kind::InvalidGravity},
        {"second dash stays in the high part", ".3", "8", Typed("2.5-2.7-3"), Kind::InvalidGravity},
        {"gravity settled before a bad width", ".3", "12a", Typed("x"), Kind::InvalidGravity},
        {"half-typed range", ".3", "8", Typed("3.5 -"), Kind::InvalidGravity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CalculateResult(c.volFactor, c.width, c.material).kind, c.expected);
    }
}

// A volume factor of one space is not empty, so it gets as far as conversion and fails there.
// 1e4999 is too large even for extended precision and counts as unreadable, whereas 1e500 can be
// read and fails later as an overflow.
TEST(CalculateResult, ReportsConversionErrorsWidthFirst) {
    const struct {
        const char* volFactor;
        const char* width;
        const char* message;
    } cases[] = {
        {".3", "12a", "'12a' is not a valid floating point value"},
        {"12a", "8", "'12a' is not a valid floating point value"},
        {"bad vol", "bad width", "'bad width' is not a valid floating point value"},
        {" ", "8", "' ' is not a valid floating point value"},
        {".3", "1e4999", "'1e4999' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        try {
            CalculateResult(c.volFactor, c.width, Entry("quartz,"));
            // Reached only when the call returns normally.
            ADD_FAILURE() << "no error for " << c.width;
        } catch (const ConversionError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(CalculateResult, OverflowsWhereAStoredStepLeavesTheDoubleRange) {
    const struct {
        const char* name;
        const char* volFactor;
        const char* width;
        MaterialChoice material;
    } cases[] = {
        {"width itself", ".3", "1e500", Entry("quartz,")},
        {"cube of the width", ".3", "6e102", Entry("quartz,")},
        {"volume factor times cube", "1e500", "8", Entry("quartz,")},
        {"volume factor times a small cube", "1e308", "2", Entry("quartz,")},
        {"cube, whatever the volume factor", "0", "6e102", Entry("quartz,")},
        {"typed gravity", ".3", "8", Typed("1e500")},
        {"typed high gravity", ".3", "8", Typed("2-1e309")},
        {"weight", "1e300", "1e2", Typed("1e10")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(CalculateResult(c.volFactor, c.width, c.material), FloatOverflowError);
    }
    // Just below: the cube of 5.6e102 still fits.
    EXPECT_NO_THROW(CalculateResult("1e-300", "5.6e102", Entry("quartz,")));
}

// The cube is 1e300, so the weight is 1.5e-322 * 1e300 * 2e24 * .005 = 1.50; a factor first
// rounded to double would give 1.48.
TEST(CalculateResult, VolumeFactorEntersTheProductUnstored) {
    // 1.5e-322 is subnormal as a double (1.48e-322); held in extended
    // precision it keeps its digits, and so does the weight.
    EXPECT_EQ(CalculateResult("1.5e-322", "1e100", Typed("2e24")).text, "1.50");
}

TEST(TypedGravityRange, SplitsAtTheFirstDash) {
    EXPECT_FALSE(TypedGravityRange("Material"));
    const auto single = TypedGravityRange(" 2.5 ");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->low, 2.5);
    // Zero stands for "no high gravity", which is why a typed high of 0 gives a single weight.
    EXPECT_EQ(single->high, 0.0);
    const auto range = TypedGravityRange("2.5 - 2.7");
    ASSERT_TRUE(range);
    EXPECT_EQ(range->low, 2.5);
    EXPECT_EQ(range->high, 2.7);
    const auto negativeHigh = TypedGravityRange("3--2");
    ASSERT_TRUE(negativeHigh);
    // The split keeps a negative high as parsed; it is the calculation that later ignores it.
    EXPECT_EQ(negativeHigh->high, -2.0);
}

// Calculate reads the selected entry's table line, or the box's text when no
// entry of the list is selected; a position outside the list reads no line.
TEST(CalculateFromBoxes, TakesTheSelectedEntryOrElseTheTypedText) {
    // Zero-based position of the quartz line in the table. Adding or removing a line before it
    // shifts this number, and the last-entry and past-the-list rows depend on the table holding
    // 203 lines.
    constexpr int Quartz = 142;
    struct Case {
        const char* name;
        int selectedEntry;
        const char* typed;
        Kind kind;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"entry read, shown text ignored",    Quartz, "Material", Kind::ResultText,     "2.04"},
        {"no entry: the typed gravity",       -1,     "2.66",     Kind::ResultText,     "2.04"},
        {"no entry, no gravity",              -1,     "Material", Kind::InvalidGravity, ""},
        {"first entry",                       0,      "2.66",     Kind::ResultText,     "2.33 - 2.38"},
        {"last entry",                        202,    "2.66",     Kind::ResultText,     "2.57"},
        {"past the list: the typed gravity",  203,    "2.66",     Kind::ResultText,     "2.04"},
        {"below -1: the typed gravity",       -2,     "2.66",     Kind::ResultText,     "2.04"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Fresh for each case, so reads from one row cannot count towards the next.
        std::vector<std::size_t> read;
        const CalculationOutcome outcome = CalculateFromBoxes(
            ".300", "8", c.selectedEntry, c.typed, MaterialCount, [&read](std::size_t line) {
                read.push_back(line);
                return std::string(MaterialTable().at(line));
            });
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        EXPECT_EQ(outcome.text, c.text) << c.name;
        const bool inList =
            c.selectedEntry >= 0 && c.selectedEntry < static_cast<int>(MaterialCount);
        // Compares the whole list, so a second read of the right line fails as well as a wrong
        // one. The braces build a vector holding the index; parentheses would build that many
        // zeros.
        EXPECT_EQ(read, inList ? std::vector<std::size_t>{static_cast<std::size_t>(c.selectedEntry)}
                               : std::vector<std::size_t>{})
            << c.name;
    }
}

}  // namespace
}  // namespace quorin
