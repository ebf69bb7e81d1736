/*
 * Checks which keys a plain number box accepts, one call of NumericKeyPress at a time. The call
 * gets the text, the selection and the key, and must return the key itself when it is accepted or
 * '\0' when it is not. No state is carried over, so the cases are independent and their order does
 * not matter.
 */
#include "numeric_key.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quorin {
namespace {

struct NumericKeyCase {
    // Used as the test name as well, so it must be unique and may hold only letters, digits and
    // underscores.
    const char* name;
    std::string_view text;
    int selStart;
    int selLength;
    // Ctrl combinations appear as control characters, such as 3 for Ctrl+C and 22 for Ctrl+V.
    char key;
    bool accepted;
};

// Keeps failure output to the case name; googletest would otherwise dump the struct's bytes.
void PrintTo(const NumericKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class NumericKeyPressTest : public ::testing::TestWithParam<NumericKeyCase> {};

TEST_P(NumericKeyPressTest, AcceptsOrRejects) {
    const NumericKeyCase& c = GetParam();
    const char result = NumericKeyPress(c.text, c.selStart, c.selLength, c.key);
    // Backspace is held to the same rule as a digit: it must come back unchanged, even for an
    // empty text.
    EXPECT_EQ(result, c.accepted ? c.key : '\0');
}

// A point is judged by what the selection leaves behind: in ".000" the selection 0+2 covers the
// old point, so a new one is accepted, while 1+2 covers two zeros and the old point stays. '/' and
// ':' are the ASCII neighbours of '0' and '9' and catch a digit range that is one too wide.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumericKeyPressTest,
    ::testing::Values(
        // The starting ".000" of the volume factor box.
        NumericKeyCase{"point_before_starting_point_rejected", ".000", 0, 0, '.', false},
        NumericKeyCase{"point_after_starting_point_rejected", ".000", 2, 0, '.', false},
        NumericKeyCase{"point_at_end_rejected", ".000", 4, 0, '.', false},
        NumericKeyCase{"point_over_whole_text_accepted", ".000", 0, 4, '.', true},
        NumericKeyCase{"point_over_selected_point_and_zero_accepted", ".000", 0, 2, '.', true},
        NumericKeyCase{"point_over_two_selected_zeros_rejected", ".000", 1, 2, '.', false},
        NumericKeyCase{"point_over_selected_digit_before_point_rejected", "1.5", 0, 1, '.', false},
        // The empty width box.
        NumericKeyCase{"point_as_first_character_accepted", "", 0, 0, '.', true},
        NumericKeyCase{"point_after_digit_accepted", "8", 1, 0, '.', true},
        NumericKeyCase{"second_point_rejected", "8.", 2, 0, '.', false},
        NumericKeyCase{"second_point_over_first_accepted", "8.", 1, 1, '.', true},
        NumericKeyCase{"digit_at_start_accepted", "8.", 0, 0, '0', true},
        NumericKeyCase{"digit_after_point_accepted", "8.", 2, 0, '9', true},
        NumericKeyCase{"digit_over_selection_accepted", ".000", 1, 3, '5', true},
        NumericKeyCase{"backspace_accepted", ".000", 4, 0, BackspaceKey, true},
        NumericKeyCase{"backspace_on_empty_text_accepted", "", 0, 0, BackspaceKey, true},
        // No sign, exponent, decimal comma or space can be typed.
        NumericKeyCase{"minus_rejected", "8", 0, 0, '-', false},
        NumericKeyCase{"plus_rejected", "8", 0, 0, '+', false},
        NumericKeyCase{"comma_rejected", "8", 1, 0, ',', false},
        NumericKeyCase{"small_e_rejected", "8", 1, 0, 'e', false},
        NumericKeyCase{"capital_e_rejected", "8", 1, 0, 'E', false},
        NumericKeyCase{"space_rejected", "8", 1, 0, ' ', false},
        NumericKeyCase{"slash_before_digits_rejected", "8", 1, 0, '/', false},
        NumericKeyCase{"colon_after_digits_rejected", "8", 1, 0, ':', false},
        NumericKeyCase{"enter_rejected", "8", 1, 0, 13, false},
        NumericKeyCase{"escape_rejected", "8", 1, 0, 27, false},
        NumericKeyCase{"ctrl_c_rejected", "8", 1, 0, 3, false},
        NumericKeyCase{"ctrl_v_rejected", "8", 1, 0, 22, false},
        NumericKeyCase{"ctrl_x_rejected", "8", 1, 0, 24, false},
        NumericKeyCase{"ctrl_z_rejected", "8", 1, 0, 26, false},
        NumericKeyCase{"non_ascii_byte_rejected", "8", 1, 0, '\xB7', false}),
    [](const ::testing::TestParamInfo<NumericKeyCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quorin
