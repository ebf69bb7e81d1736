/*
 * Pins the exact text ErrorReport returns for a ConversionError, a FloatOverflowError and a plain
 * runtime_error.
 */
#include "error_report.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "number_text.h"

namespace quorin {
namespace {

TEST(ErrorReport, QuotesTheWholeTextWithNulShownAsItsSymbol) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        // A std::string, since a C string would end at the NUL: "12\0" "3.5"s holds six bytes. The
        // literal is split there because \03 would be read as a single octal escape.
        std::string failed;  // the text a conversion failed on
        std::string expected;
    };
    // clang-format off
    const Case cases[] = {
        {"plain text",             "12a",         "'12a' is not a valid floating point value."},
        {"NUL inside",             "12\0" "3.5"s, "'12\u24003.5' is not a valid floating point value."},
        {"NUL first",              "\0" "8"s,     "'\u24008' is not a valid floating point value."},
        {"text beyond ASCII kept", "\U0001F48E",  "'\U0001F48E' is not a valid floating point value."},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ErrorReport(ConversionError(c.failed)), c.expected) << c.name;
}

TEST(ErrorReport, EndsOtherErrorsAsTheirMessagesDo) {
    EXPECT_EQ(ErrorReport(FloatOverflowError()), "Floating point overflow.");
    // A message that already ends in '!' comes back unchanged, with no full stop after it.
    EXPECT_EQ(ErrorReport(std::runtime_error("stopped!")), "stopped!");
}

}  // namespace
}  // namespace quorin
