// The weight estimate: volume factor x width^3 / 200 x specific gravity.
//
//   width "8", volume factor ".300", quartz (2.66)   -> "2.04"
//   width "6.5", volume factor ".285", ruby 4.00-4.10 -> "1.57 - 1.60"
//   width "100", volume factor ".6", glass 2.50-5.00  -> "Larger than 9,999.9 carats!"
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "material_table.h"

namespace quorin {

// The metric carat: a mass in milligrams over this is the weight in carats.
inline constexpr int MilligramsPerCarat = 200;

// The largest weight shown, compared exactly with the double nearest 9999.99.
inline constexpr double WeightLimit = 9999.99;

inline constexpr std::string_view OverLimitText = "Larger than 9,999.9 carats!";
inline constexpr std::string_view InvalidGravityMessage =
    "Please enter valid specific gravity value!";

// A typed gravity "2.5" or range "2.5 - 2.7"; only the first '-' divides.
// nullopt when either part is not a number; FloatOverflowError when a part
// does not fit a double.
std::optional<GravityRange> TypedGravityRange(std::string_view text);

// hasSelectedEntry: text is the selected entry's table line; otherwise the
// material box's text as typed.
struct MaterialChoice {
    bool hasSelectedEntry;
    std::string_view text;
};

struct CalculationOutcome {
    enum class Kind { NothingToDo, InvalidGravity, ResultText } kind;
    std::string text;  // the result text for ResultText, empty otherwise
};

// Throws ConversionError (width text first, then volume factor text) or
// FloatOverflowError.
CalculationOutcome CalculateResult(std::string_view volFactorText, std::string_view widthText,
                                   const MaterialChoice& material);

// The table line a calculation reads: the selected entry's, entry i standing
// for line i; none when the box has no entry selected, and then the box's
// text is read. A position outside the list selects nothing.
//   entry 0 of 203   -> line 0
//   entry -1 of 203  -> none
//   entry 203 of 203 -> none
std::optional<std::size_t> CalculationLine(int selectedEntry, std::size_t lineCount);

// Calculate as the window runs it on its boxes: the selected entry's line,
// read by lineAt(i), or else the material box's text.
//   ".300", "8", quartz selected, "Material" shown -> "2.04"
//   ".300", "8", none selected, "2.66"            -> "2.04"
template <class LineAt>
CalculationOutcome CalculateFromBoxes(std::string_view volFactorText, std::string_view widthText,
                                      int selectedEntry, std::string_view materialText,
                                      std::size_t lineCount, const LineAt& lineAt) {
    if (const std::optional<std::size_t> line = CalculationLine(selectedEntry, lineCount)) {
        const auto lineText = lineAt(*line);  // kept alive for the calculation
        return CalculateResult(volFactorText, widthText, {true, lineText});
    }
    return CalculateResult(volFactorText, widthText, {false, materialText});
}

}  // namespace quorin
