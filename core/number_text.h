// How Quorin reads a number from text and writes a weight as text.
//
// Reading follows one fixed grammar, independent of the C library's locale:
//   "8" -> 8      ".300" -> 0.3     "-." -> -0      " 5 " -> 5
//   "1e" -> 1     "5 5" -> error    "- 5" -> error  "1,000" -> error
// Digits accumulate in extended precision (64-bit significand), so a text of
// at most 19 significant digits scaled by at most 10^27 is one correctly
// rounded operation, bit for bit what x86's strtold gives.
//
// Writing keeps at most six significant digits and two decimals:
//   2.04288 -> "2.04"   2.675 -> "2.67"   1234.5 -> "1,234.50"   -2.5e9 -> "-2.5E09"
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "extended.h"

namespace quorin {

// "'<text>' is not a valid floating point value", with the whole text unchanged.
// what() is a C string, which ends at the first NUL byte of the text;
// message() is the whole message:
//   ConversionError("12\0" "3.5").message() -> "'12\0" "3.5' is not a valid floating point value"
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text);
    std::string_view message() const noexcept { return *message_; }

private:
    explicit ConversionError(std::shared_ptr<const std::string> message);
    std::shared_ptr<const std::string> message_;  // shared: copying an error must not throw
};

// "Floating point overflow": a value too large for a double was stored.
class FloatOverflowError : public std::runtime_error {
public:
    FloatOverflowError();
};

// The whole text must be one number; only spaces (code 32) may surround it.
// Uses the current decimal separator. Throws ConversionError.
Extended ParseFloatText(std::string_view text);

// The same with an explicit decimal separator, for data written with '.'.
Extended ParseFloatText(std::string_view text, char decimalSeparator);

// True exactly when ParseFloatText(text) would succeed.
bool IsValidFloat(std::string_view text) noexcept;

// ParseFloatText's value, or nothing where it would throw: one reading for a
// caller that both checks a text and uses its value.
std::optional<Extended> ParsedFloatText(std::string_view text) noexcept;

// Rounds to the nearest double, ties to even. A magnitude beyond the double
// range throws FloatOverflowError; one below it becomes subnormal or zero.
double StoreDouble(const Extended& value);

// The result text of a weight: grouped integer part, exactly two decimals,
// rounded half away from zero on the value's 18-significant-digit expansion;
// from 1,000,000 on the exponent form "d.ddddE0x".
std::string FormatCarats(double value);

// Process-wide separators. The decimal separator is '.' unless set.
void SetDecimalSeparator(char separator);
char DecimalSeparator();

// Applies the regional setting (UTF-8): exactly one Unicode character is used
// as it stands, an empty setting means no separator, anything longer or not
// valid UTF-8 gives ','.
void SetThousandsSeparator(std::string_view regionalSetting);
std::string ThousandsSeparator();  // "" when there is none

// The text of an error report: a full stop is appended when the message's
// last character code is above '.', so "... value" ends with "value." while
// "...!" or "... )" stay as they are.
std::string ErrorReportText(std::string_view message);

}  // namespace quorin
