#include "number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace quorin {

namespace {

char gDecimalSeparator = '.';
std::string gThousandsSeparator = ",";

// 10^0 .. 10^31 as the nearest extended values. Up to 10^27 they are exact
// (5^27 < 2^64), so scaling a 19-digit integer by them rounds only once.
constexpr std::array<long double, 32> kPowersOfTen = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr int kLargestTablePower = 31;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Multiplies or divides by 10^|p| in steps of at most 10^31, so that a value
// heading below the extended range underflows gracefully to zero instead of
// the power of ten itself overflowing first: "1e-4999" is 0.
bool Scale(long double& value, std::int64_t p) {
    if (value == 0) return true;
    if (p > 0) {
        for (; p > kLargestTablePower; p -= kLargestTablePower) {
            value *= kPowersOfTen[kLargestTablePower];
            if (std::isinf(value)) return false;
        }
        value *= kPowersOfTen[p];
        return !std::isinf(value);
    }
    for (; p < -kLargestTablePower; p += kLargestTablePower) {
        value /= kPowersOfTen[kLargestTablePower];
        if (value == 0) return true;
    }
    value /= kPowersOfTen[-p];
    return true;
}

// Returns false where the text is no number; otherwise sets value.
bool Parse(std::string_view text, char decimalSeparator, long double& value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    // Each multiply and add rounds on its own: beyond 19 significant digits
    // the accumulation is no longer exact, and that is the defined result.
    long double mantissa = 0;
    bool readSomething = false;
    for (; i < n && IsDigit(text[i]); ++i) {
        mantissa = mantissa * 10 + (text[i] - '0');
        readSomething = true;
    }
    std::int64_t fractionDigits = 0;
    if (i < n && text[i] == decimalSeparator) {
        ++i;
        readSomething = true;
        for (; i < n && IsDigit(text[i]); ++i, ++fractionDigits)
            mantissa = mantissa * 10 + (text[i] - '0');
    }
    if (!readSomething || std::isinf(mantissa)) return false;

    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        // Stops at 500: a digit after that is left over and fails the text.
        for (; i < n && IsDigit(text[i]) && exponent < 500; ++i)
            exponent = exponent * 10 + (text[i] - '0');
        if (negativeExponent) exponent = -exponent;
    }

    while (i < n && text[i] == ' ') ++i;
    if (i != n) return false;

    if (!Scale(mantissa, exponent - fractionDigits)) return false;
    value = negative ? -mantissa : mantissa;
    return true;
}

// Number of bytes of the UTF-8 sequence that starts with lead, 0 if invalid.
int Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsOneUtf8Character(std::string_view text) {
    if (text.empty()) return false;
    const int length = Utf8SequenceLength(static_cast<unsigned char>(text[0]));
    if (length == 0 || static_cast<std::size_t>(length) != text.size()) return false;
    for (int k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return false;
    if (length == 3) {
        const auto lead = static_cast<unsigned char>(text[0]);
        const auto next = static_cast<unsigned char>(text[1]);
        if ((lead == 0xE0 && next < 0xA0) || (lead == 0xED && next >= 0xA0)) return false;
    }
    if (length == 4) {
        const auto lead = static_cast<unsigned char>(text[0]);
        const auto next = static_cast<unsigned char>(text[1]);
        if ((lead == 0xF0 && next < 0x90) || (lead == 0xF4 && next >= 0x90)) return false;
    }
    return true;
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' is not a valid floating point value"),
      message_(std::make_shared<const std::string>("'" + std::string(text) +
                                                   "' is not a valid floating point value")) {}

FloatOverflowError::FloatOverflowError() : std::runtime_error("Floating point overflow") {}

long double ParseFloatText(std::string_view text, char decimalSeparator) {
    long double value = 0;
    if (!Parse(text, decimalSeparator, value)) throw ConversionError(text);
    return value;
}

long double ParseFloatText(std::string_view text) {
    return ParseFloatText(text, gDecimalSeparator);
}

bool IsValidFloat(std::string_view text) noexcept {
    long double value = 0;
    return Parse(text, gDecimalSeparator, value);
}

double StoreDouble(long double value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) throw FloatOverflowError();
    return stored;
}

std::string FormatCarats(double value) {
    // The 18-significant-digit expansion, "d.ddddddddddddddddde±x", rounded
    // half to even from the exact binary value.
    int exponent = 0;  // E: the number of digits before the decimal point
    std::array<char, 18> digits{};
    int count = 0;  // digits kept after rounding to at most six
    if (value != 0) {
        char buffer[32];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                          std::chars_format::scientific, 17);
        const char* p = buffer;
        digits[0] = *p++;
        ++p;  // the '.'
        for (int k = 1; k < 18; ++k) digits[k] = *p++;
        ++p;  // the 'e'
        std::from_chars(*p == '+' ? p + 1 : p, result.ptr, exponent);
        exponent += 1;

        const int kept = std::min(exponent + 2, 6);
        if (kept >= 0) {
            if (digits[kept] >= '5') {
                // Half away from zero: drop the nines that carry, raise the
                // digit before them; a carry past the first digit leaves "1".
                count = kept;
                while (count > 0 && digits[count - 1] == '9') --count;
                if (count == 0) {
                    digits[0] = '1';
                    count = 1;
                    exponent += 1;
                } else {
                    ++digits[count - 1];
                }
            } else {
                count = kept;
                while (count > 0 && digits[count - 1] == '0') --count;
            }
        }
    }

    std::string text;
    if (value < 0 && count > 0) text += '-';
    if (exponent > 6) {
        text += digits[0];
        if (count > 1) {
            text += gDecimalSeparator;
            text.append(digits.data() + 1, count - 1);
        }
        text += 'E';
        const int shown = exponent - 1;
        if (shown < 10) text += '0';
        text += std::to_string(shown);
        return text;
    }

    auto digit = [&](int k) { return k < count ? digits[k] : '0'; };
    if (exponent <= 0) {
        text += '0';
    } else {
        for (int k = 0; k < exponent; ++k) {
            if (k > 0 && (exponent - k) % 3 == 0) text += gThousandsSeparator;
            text += digit(k);
        }
    }
    text += gDecimalSeparator;
    if (exponent < 0) {
        const int zeros = std::min(2, -exponent);
        text.append(zeros, '0');
        for (int k = 0; k < 2 - zeros; ++k) text += digit(k);
    } else {
        text += digit(exponent);
        text += digit(exponent + 1);
    }
    return text;
}

void SetDecimalSeparator(char separator) { gDecimalSeparator = separator; }

char DecimalSeparator() { return gDecimalSeparator; }

void SetThousandsSeparator(std::string_view regionalSetting) {
    if (regionalSetting.empty())
        gThousandsSeparator.clear();
    else if (IsOneUtf8Character(regionalSetting))
        gThousandsSeparator = regionalSetting;
    else
        gThousandsSeparator = ",";
}

std::string ThousandsSeparator() { return gThousandsSeparator; }

std::string ErrorReportText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

}  // namespace quorin
