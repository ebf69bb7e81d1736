#include "number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "ascii.h"

namespace quorin {

namespace {

char gDecimalSeparator = '.';
std::string gThousandsSeparator = ",";

// A result rounds the value's expansion to 18 significant digits, not the
// exact binary value: 2.675 is stored as 2.67499999999999982..., so it shows
// as "2.67". It shows at most 6 significant digits and always 2 decimals, and
// from 7 digits before the point on it takes the exponent form.
constexpr int ExpansionDigits = 18;
constexpr int ShownDigits = 6;
constexpr int Decimals = 2;
constexpr int LargestPlainExponent = 6;  // E of 999,999.99; 1,000,000 has E = 7
using Expansion = std::array<char, ExpansionDigits>;

// 10^0 .. 10^31 as the nearest extended values, each a 64-bit significand
// times a power of two: significand x 2^exponent. Up to 10^27 they are exact
// (5^27 < 2^64), so scaling a 19-digit integer by them rounds only once.
struct BinaryPower {
    std::uint64_t significand;
    int exponent;
};
// clang-format off
constexpr std::array<BinaryPower, 32> PowersOfTenBits = {{
    {0x8000000000000000u, -63},  // 10^0
    {0xA000000000000000u, -60},  // 10^1
    {0xC800000000000000u, -57},  // 10^2
    {0xFA00000000000000u, -54},  // 10^3
    {0x9C40000000000000u, -50},  // 10^4
    {0xC350000000000000u, -47},  // 10^5
    {0xF424000000000000u, -44},  // 10^6
    {0x9896800000000000u, -40},  // 10^7
    {0xBEBC200000000000u, -37},  // 10^8
    {0xEE6B280000000000u, -34},  // 10^9
    {0x9502F90000000000u, -30},  // 10^10
    {0xBA43B74000000000u, -27},  // 10^11
    {0xE8D4A51000000000u, -24},  // 10^12
    {0x9184E72A00000000u, -20},  // 10^13
    {0xB5E620F480000000u, -17},  // 10^14
    {0xE35FA931A0000000u, -14},  // 10^15
    {0x8E1BC9BF04000000u, -10},  // 10^16
    {0xB1A2BC2EC5000000u, -7},   // 10^17
    {0xDE0B6B3A76400000u, -4},   // 10^18
    {0x8AC7230489E80000u, 0},    // 10^19
    {0xAD78EBC5AC620000u, 3},    // 10^20
    {0xD8D726B7177A8000u, 6},    // 10^21
    {0x878678326EAC9000u, 10},   // 10^22
    {0xA968163F0A57B400u, 13},   // 10^23
    {0xD3C21BCECCEDA100u, 16},   // 10^24
    {0x84595161401484A0u, 20},   // 10^25
    {0xA56FA5B99019A5C8u, 23},   // 10^26
    {0xCECB8F27F4200F3Au, 26},   // 10^27
    {0x813F3978F8940984u, 30},   // 10^28, rounded from here on
    {0xA18F07D736B90BE5u, 33},   // 10^29
    {0xC9F2C9CD04674EDFu, 36},   // 10^30
    {0xFC6F7C4045812296u, 39},   // 10^31
}};
// clang-format on
constexpr int LargestTablePower = static_cast<int>(PowersOfTenBits.size()) - 1;
using PowerTable = std::array<Extended, PowersOfTenBits.size()>;

// A 64-bit integer and a power of two are both exact in the extended format.
const PowerTable& PowersOfTen() {
    static const PowerTable powers = [] {
        PowerTable values;
        for (std::size_t k = 0; k < values.size(); ++k)
            values[k] =
                ldexp(Extended(PowersOfTenBits[k].significand), PowersOfTenBits[k].exponent);
        return values;
    }();
    return powers;
}

// Multiplies or divides by 10^|p| in steps of at most 10^31, so that a value
// heading below the extended range underflows gracefully to zero instead of
// the power of ten itself overflowing first: "1e-4999" is 0.
bool Scale(Extended& value, std::int64_t p) {
    if (value == 0) return true;
    const auto& powersOfTen = PowersOfTen();
    if (p > 0) {
        for (; p > LargestTablePower; p -= LargestTablePower) {
            value *= powersOfTen[LargestTablePower];
            if (isinf(value)) return false;
        }
        value *= powersOfTen[p];
        return !isinf(value);
    }
    for (; p < -LargestTablePower; p += LargestTablePower) {
        value /= powersOfTen[LargestTablePower];
        if (value == 0) return true;
    }
    value /= powersOfTen[-p];
    return true;
}

// The digits read so far as one number, each step value x 10 + digit rounded
// on its own. While the value is an integer below 2^64 every step is exact in
// the extended format, so those steps are done on a 64-bit integer, which is
// the same value at a fraction of the cost: a text of 100,000 leading zeros
// or digits reads in microseconds, not milliseconds.
class DigitRun {
public:
    void add(int digit) {
        if (!extended_) {
            // The largest value that x 10 + 9 keeps below 2^64.
            constexpr std::uint64_t Exact = (std::numeric_limits<std::uint64_t>::max() - 9) / 10;
            if (whole_ <= Exact) {
                whole_ = whole_ * 10 + static_cast<std::uint64_t>(digit);
                return;
            }
            value_ = Extended(whole_);
            extended_ = true;
        }
        value_ = value_ * PowersOfTen()[1] + Extended(digit);
    }
    // Infinite stays infinite: inf x 10 + digit is inf, and the text is no
    // number whatever follows.
    bool isInfinite() const { return extended_ && isinf(value_); }
    Extended value() const { return extended_ ? value_ : Extended(whole_); }

private:
    std::uint64_t whole_ = 0;
    bool extended_ = false;
    Extended value_ = 0;
};

// Returns false where the text is no number; otherwise sets value.
bool Parse(std::string_view text, char decimalSeparator, Extended& value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    // Each multiply and add rounds on its own: beyond 19 significant digits
    // the accumulation is no longer exact, and that is the defined result.
    DigitRun digits;
    bool readSomething = false;
    for (; i < n && IsDigit(text[i]); ++i) {
        digits.add(text[i] - '0');
        if (digits.isInfinite()) return false;
        readSomething = true;
    }
    std::int64_t fractionDigits = 0;
    if (i < n && text[i] == decimalSeparator) {
        ++i;
        readSomething = true;
        for (; i < n && IsDigit(text[i]); ++i, ++fractionDigits) {
            digits.add(text[i] - '0');
            if (digits.isInfinite()) return false;
        }
    }
    if (!readSomething) return false;
    Extended mantissa = digits.value();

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

// The decimal digits of a positive finite double rounded to 18 significant
// digits, half to even; returns E, the number of digits before the point.
// C's printf writes them from the exact binary value, correctly rounded with
// ties to even, in glibc and in musl (the WebAssembly build's C library)
// alike, e.g. 2.675 -> "2.67499999999999982e+00". Its decimal point is
// LC_NUMERIC's, which the desktop's toolkit takes from the user's
// environment (a comma, or a character of several bytes), so only the
// digits and the exponent are read. (Boost's decimal text of an Extended
// rounds the same, on big integers that made a quarter of the page's model.)
int ExpandDigits(double magnitude, Expansion& digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", ExpansionDigits - 1, magnitude);
    const char* at = text;
    for (std::size_t k = 0; k < digits.size(); ++at)
        if (IsDigit(*at)) digits[k++] = *at;
    return std::atoi(std::strchr(at, 'e') + 1) + 1;  // "e+00", "e-05", "e+308"
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : ConversionError(std::make_shared<const std::string>(
          "'" + std::string(text) + "' is not a valid floating point value")) {}

ConversionError::ConversionError(std::shared_ptr<const std::string> message)
    : std::runtime_error(*message), message_(std::move(message)) {}

FloatOverflowError::FloatOverflowError() : std::runtime_error("Floating point overflow") {}

Extended ParseFloatText(std::string_view text, char decimalSeparator) {
    Extended value = 0;
    if (!Parse(text, decimalSeparator, value)) throw ConversionError(text);
    return value;
}

Extended ParseFloatText(std::string_view text) {
    return ParseFloatText(text, gDecimalSeparator);
}

std::optional<Extended> ParsedFloatText(std::string_view text) noexcept {
    Extended value = 0;
    if (!Parse(text, gDecimalSeparator, value)) return std::nullopt;
    return value;
}

bool IsValidFloat(std::string_view text) noexcept {
    return ParsedFloatText(text).has_value();
}

double StoreDouble(const Extended& value) {
    // Rounds once, from the 64-bit significand straight to the double's,
    // subnormal results included; above DBL_MAX by less than half a unit in
    // the last place still rounds down to DBL_MAX.
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) throw FloatOverflowError();
    return stored;
}

std::string FormatCarats(double value) {
    // The 18-significant-digit expansion, rounded half to even from the
    // exact binary value.
    int exponent = 0;  // E: the number of digits before the decimal point
    Expansion digits{};
    int count = 0;  // digits kept after rounding to at most ShownDigits
    // Below 10^-4 the expansion has E <= -3 and the value shows as zero
    // whatever its digits; skipping it spares the long expansion of tiny values.
    if (std::fabs(value) >= 1e-4) {
        exponent = ExpandDigits(std::fabs(value), digits);

        const int kept = std::min(exponent + Decimals, ShownDigits);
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
    if (exponent > LargestPlainExponent) {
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
        const int zeros = std::min(Decimals, -exponent);
        text.append(zeros, '0');
        for (int k = 0; k < Decimals - zeros; ++k) text += digit(k);
    } else {
        for (int k = 0; k < Decimals; ++k) text += digit(exponent + k);
    }
    return text;
}

void SetDecimalSeparator(char separator) {
    gDecimalSeparator = separator;
}

char DecimalSeparator() {
    return gDecimalSeparator;
}

void SetThousandsSeparator(std::string_view regionalSetting) {
    if (regionalSetting.empty())
        gThousandsSeparator.clear();
    else if (IsOneUtf8Character(regionalSetting))
        gThousandsSeparator = regionalSetting;
    else
        gThousandsSeparator = ",";
}

std::string ThousandsSeparator() {
    return gThousandsSeparator;
}

std::string ErrorReportText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

}  // namespace quorin
