#include "number_text.h"

#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quorin {
namespace {

// Restores the process-wide separators after a test changes them.
class SeparatorGuard {
public:
    SeparatorGuard() : decimal_(DecimalSeparator()), thousands_(ThousandsSeparator()) {}
    ~SeparatorGuard() {
        SetDecimalSeparator(decimal_);
        SetThousandsSeparator(thousands_);
    }

private:
    char decimal_;
    std::string thousands_;
};

bool SameBits(const Extended& a, const Extended& b) {
    return a == b && signbit(a) == signbit(b);
}

// Comparisons with the C library's strtold hold where long double is the
// hardware 80-bit format (x86); elsewhere it is another format, and they are
// left out. CTest would list a skipped test after its summary.
#if LDBL_MANT_DIG == 64
bool SameBits(long double a, long double b) {
    // Only the 10 bytes of the x87 format carry the value; the rest is padding.
    return std::memcmp(&a, &b, 10) == 0;
}
#endif

struct ParseCase {
    const char* name;
    std::string text;
    std::optional<Extended> expected;  // nullopt: the text is no number
};

TEST(ParseFloatText, ReadsTheGrammarAndRejectsEverythingElse) {
    const ParseCase cases[] = {
        {"plain integer", "8", Extended(8)},
        {"leading point", ".300", Extended(3) / 10},
        {"trailing point", "5.", Extended(5)},
        {"point alone is zero", ".", Extended(0)},
        {"sign and point alone is negative zero", "-.", -Extended(0)},
        {"point before exponent", ".e5", Extended(0)},
        {"exponent without digits is zero", "1e", Extended(1)},
        {"exponent sign without digits", "1e+", Extended(1)},
        {"capital exponent with sign", "1E+2", Extended(100)},
        {"negative exponent", "25e-1", Extended(2.5)},
        {"spaces around", " 5 ", Extended(5)},
        {"many spaces around", "   5.5    ", Extended(5.5)},
        {"plus sign", "+7", Extended(7)},
        {"leading zeros", "0007.50", Extended(7.5)},
        {"tiny result underflows to zero", "1e-4999", Extended(0)},
        {"zero with huge exponent", "0e4999", Extended(0)},
        {"empty text", "", std::nullopt},
        {"spaces only", "   ", std::nullopt},
        {"sign alone", "+", std::nullopt},
        {"minus alone", "-", std::nullopt},
        {"exponent alone", "e5", std::nullopt},
        {"space inside", "5 5", std::nullopt},
        {"space after sign", "- 5", std::nullopt},
        {"tab is not skipped", "\t5", std::nullopt},
        {"trailing tab", "5\t", std::nullopt},
        {"thousands separator never read", "1,000", std::nullopt},
        {"two points", "1.5.2", std::nullopt},
        {"two signs", "+-5", std::nullopt},
        {"letters after", "12a", std::nullopt},
        {"exponent past the extended range", "1e4999", std::nullopt},
        {"exponent reading stops at 500", "1e5000", std::nullopt},
        {"signed exponent reading stops too", "1e-5000", std::nullopt},
        {"comma decimal", "2,5", std::nullopt},
        {"hexadecimal", "0x10", std::nullopt},
        {"infinity word", "inf", std::nullopt},
        {"nul byte inside", std::string("5\0", 2), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidFloat(c.text), c.expected.has_value());
        if (c.expected) {
            const Extended value = ParseFloatText(c.text);
            EXPECT_TRUE(SameBits(value, *c.expected)) << value;
        } else {
            EXPECT_THROW(ParseFloatText(c.text), ConversionError);
        }
    }
}

#if LDBL_MANT_DIG == 64
// Beyond 10^31 the power of ten is a product, which may differ from the
// correctly rounded value in the last bits of the extended significand, but
// never by enough to change the double.
TEST(ParseFloatText, LargeScalesStayWithinTheDoubleRounding) {
    const char* texts[] = {"1e32",  "1e100", "1e300",  "1.7976931348623157e308",  "1e499",
                           "1e500", "1e-32", "1e-100", "2.2250738585072014e-308", "123.456e-200"};
    for (const char* text : texts) {
        const auto ours = static_cast<long double>(ParseFloatText(text));
        const long double reference = std::strtold(text, nullptr);
        EXPECT_LE(std::fabs(ours - reference), std::fabs(reference) * 0x1p-60L) << text;
        if (std::fabs(reference) < DBL_MAX) {
            EXPECT_EQ(static_cast<double>(ours), std::strtod(text, nullptr)) << text;
        }
    }
}
#endif  // LDBL_MANT_DIG == 64

// "1ek" is 1 times the table's power of ten, so it is that power unchanged;
// each must be 10^k rounded to the nearest 64-bit significand, ties to even,
// judged exactly against the big integer 10^k.
TEST(ParseFloatText, PowersOfTenUpToTheTableLimitAreTheNearestExtendedValues) {
    using boost::multiprecision::cpp_int;
    for (unsigned k = 0; k <= 31; ++k) {
        SCOPED_TRACE("10^" + std::to_string(k));
        const Extended power = ParseFloatText("1e" + std::to_string(k));
        int exponent = 0;
        const Extended fraction = frexp(power, &exponent);  // power = fraction x 2^exponent
        const auto significand = ldexp(fraction, 64).convert_to<std::uint64_t>();
        ASSERT_EQ(ldexp(Extended(significand), exponent - 64), power);
        ASSERT_GE(significand, std::uint64_t{1} << 63);

        // Both sides times 2^shift, so that the unit in the last place, 2^(exponent - 64),
        // is an integer too.
        const int unitExponent = exponent - 64;
        const unsigned shift = unitExponent < 0 ? static_cast<unsigned>(-unitExponent) : 0;
        const cpp_int unit = cpp_int(1)
                             << static_cast<unsigned>(unitExponent + static_cast<int>(shift));
        const cpp_int ours = cpp_int(significand) * unit;
        const cpp_int exact = boost::multiprecision::pow(cpp_int(10), k) << shift;
        const cpp_int twiceError = 2 * abs(ours - exact);
        EXPECT_TRUE(twiceError < unit || (twiceError == unit && significand % 2 == 0))
            << "significand " << std::hex << significand << ", off by " << std::dec << twiceError
            << "/2 of a unit of " << unit;
    }
}

TEST(ParseFloatText, NegativeZeroKeepsItsSign) {
    EXPECT_TRUE(signbit(ParseFloatText("-.")));
    EXPECT_TRUE(signbit(ParseFloatText("-000")));
    EXPECT_FALSE(signbit(ParseFloatText("000")));
    // A negative value too small even for the extended range keeps its sign.
    EXPECT_TRUE(std::signbit(StoreDouble(ParseFloatText("-1e-4999"))));
}

TEST(ParseFloatText, ErrorMessageCarriesTheWholeTextUnchanged) {
    using namespace std::string_literals;
    // A NUL byte can reach a box by paste; the message keeps what follows it.
    // clang-format off
    const std::string texts[] = {"12a", " 1.5.2 ", "", "'quoted'", "caf\xC3\xA9",
                                 "12\0" "3.5"s, "\0" "8"s, "7\0"s};
    // clang-format on
    for (const auto& text : texts) {
        try {
            ParseFloatText(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const ConversionError& error) {
            const std::string expected = "'" + text + "' is not a valid floating point value";
            EXPECT_EQ(error.message(), expected);
            if (text.find('\0') == std::string::npos) {
                EXPECT_EQ(std::string(error.what()), expected);
            }
        }
    }
}

TEST(ParseFloatText, OneCharacterTextIsValidExactlyForDigitsAndPoint) {
    for (int code = 0; code < 256; ++code) {
        const std::string text(1, static_cast<char>(code));
        const bool expected = (code >= '0' && code <= '9') || code == '.';
        EXPECT_EQ(IsValidFloat(text), expected) << "code " << code;
    }
}

TEST(ParseFloatText, UsesTheCurrentDecimalSeparator) {
    SeparatorGuard guard;
    SetDecimalSeparator(',');
    EXPECT_EQ(ParseFloatText("2,5"), Extended(2.5));
    EXPECT_FALSE(IsValidFloat("2.5"));
    EXPECT_EQ(ParseFloatText("2.5", '.'), Extended(2.5));
}

TEST(ParseFloatText, LongDigitRunsRoundStepByStep) {
    const std::string fourHundredDigits(400, '9');
    const Extended value = ParseFloatText(fourHundredDigits);
    EXPECT_TRUE(isfinite(value));
    EXPECT_GT(value, ParseFloatText("9e399"));
    EXPECT_THROW(StoreDouble(value), FloatOverflowError);
    // Digits beyond the extended range fail in the accumulation itself.
    EXPECT_FALSE(IsValidFloat(std::string(5000, '9')));
    // A long fraction scales back down without failing.
    EXPECT_EQ(ParseFloatText("0." + std::string(400, '0') + "1e401"), Extended(1));
    EXPECT_EQ(ParseFloatText("0." + std::string(6000, '0') + "1"), Extended(0));
}

#if LDBL_MANT_DIG == 64
// With at most 19 significant digits and |scale| <= 27 both the digits and
// the power of ten are exact in the 64-bit significand, so the conversion is
// one correctly rounded operation and must match glibc's strtold bit for bit.
TEST(ParseFloatText, MatchesStrtoldOnShortTexts) {
    const unsigned seed = 20261215;
    std::mt19937_64 random(seed);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int compared = 0;
    for (int round = 0; round < 300000; ++round) {
        const int digitCount = pick(1, 19);
        std::string digits;
        digits += static_cast<char>('1' + pick(0, 8));
        for (int k = 1; k < digitCount; ++k) digits += static_cast<char>('0' + pick(0, 9));
        const int fraction = pick(0, digitCount);  // digits after the point
        const int minExponent = std::max(-27 + fraction, -60);
        const int exponent = pick(minExponent, 27 + fraction);
        std::string text;
        switch (pick(0, 2)) {
            case 1:
                text += '-';
                break;
            case 2:
                text += '+';
                break;
            default:
                break;
        }
        text += std::string(pick(0, 1) ? pick(0, 3) : 0, '0');
        text += digits.substr(0, digitCount - fraction);
        if (fraction > 0 || pick(0, 3) == 0) text += '.';
        text += digits.substr(digitCount - fraction);
        if (exponent != 0 || pick(0, 3) == 0) {
            text += pick(0, 1) ? 'e' : 'E';
            text += std::to_string(exponent);
        }
        const auto ours = static_cast<long double>(ParseFloatText(text));
        const long double reference = std::strtold(text.c_str(), nullptr);
        ASSERT_TRUE(SameBits(ours, reference)) << "seed " << seed << " text " << text;
        ++compared;
    }
    EXPECT_EQ(compared, 300000);
}
#endif  // LDBL_MANT_DIG == 64

TEST(StoreDouble, RoundsToNearestAndOverflowsBeyondTheDoubleRange) {
    EXPECT_EQ(StoreDouble(ParseFloatText("2.66")), 2.66);
    EXPECT_EQ(StoreDouble(ParseFloatText("1.7976931348623157e308")), DBL_MAX);
    EXPECT_THROW(StoreDouble(ParseFloatText("1.8e308")), FloatOverflowError);
    EXPECT_THROW(StoreDouble(ParseFloatText("-1e500")), FloatOverflowError);
    // Below the normal range: subnormal or zero, never an error.
    EXPECT_EQ(StoreDouble(ParseFloatText("4.9406564584124654e-324")), 4.9406564584124654e-324);
    EXPECT_EQ(StoreDouble(ParseFloatText("1e-400")), 0.0);
    try {
        StoreDouble(ParseFloatText("1e400"));
        ADD_FAILURE() << "no overflow";
    } catch (const FloatOverflowError& error) {
        EXPECT_STREQ(error.what(), "Floating point overflow");
    }
}

struct FormatCase {
    const char* name;
    double value;
    const char* expected;
};

TEST(FormatCarats, RoundsHalfAwayFromZeroOnTheEighteenDigitExpansion) {
    const FormatCase cases[] = {
        {"worked example", 2.04288, "2.04"},
        {"one decimal padded", 0.5, "0.50"},
        {"zero", 0.0, "0.00"},
        {"negative zero", -0.0, "0.00"},
        {"exact half rounds up", 0.125, "0.13"},
        {"nearest double just below the half", 2.675, "2.67"},
        {"just below rounds down", 1.005, "1.00"},
        {"just above carries into a new digit", 99.995, "100.00"},
        {"too small shows zero", 0.004, "0.00"},
        {"too small negative drops the sign", -0.004, "0.00"},
        {"negative half rounds away", -0.005, "-0.01"},
        {"half of the second decimal", 0.005, "0.01"},
        {"far below the decimals", 1e-300, "0.00"},
        {"smallest subnormal", 5e-324, "0.00"},
        {"grouped thousands", 1234.5, "1,234.50"},
        {"weight limit", 9999.99, "9,999.99"},
        {"negative grouped", -1234.567, "-1,234.57"},
        {"six significant digits only", -12345.678, "-12,345.70"},
        {"below a million", -999999.4, "-999,999.00"},
        {"rounds to a million", -999999.5, "-1E06"},
        {"exponent form", -1234567.0, "-1.23457E06"},
        {"short exponent form", -2.5e9, "-2.5E09"},
        {"carry leaves no trailing zeros", -1299999.7, "-1.3E06"},
        {"three digit exponent", -1e100, "-1E100"},
        {"largest double", DBL_MAX, "1.79769E308"},
        {"integer", 8.0, "8.00"},
        {"nines carry in the tens", 9.996, "10.00"},
        {"one decimal kept", 0.05, "0.05"},
        {"tenth", 0.1, "0.10"},
        {"group of six digits", 123456.0, "123,456.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatCarats(c.value), c.expected) << c.name;
}

// The locales belong to whoever sets them last (a toolkit, a plug-in); the
// carats follow only the regional setting above, whatever either says.
// clang-format off
const FormatCase LocaleCases[] = {
    {"worked example", 2.04288, "2.04"},
    {"nearest double just below the half", 2.675, "2.67"},
    {"grouped thousands", 1234.5, "1,234.50"},
    {"exponent form", -1234567.0, "-1.23457E06"},
    {"three digit exponent", -1e100, "-1E100"},
    {"largest double", DBL_MAX, "1.79769E308"},
};
// clang-format on

// C++'s global locale: under one that groups every digit, a conversion that
// follows it never returned for the worked example.
TEST(FormatCarats, IgnoresTheGlobalCppLocale) {
    struct GroupsEveryDigit : std::numpunct<char> {
        char do_thousands_sep() const override { return '#'; }
        std::string do_grouping() const override { return "\1"; }
    };
    struct GlobalLocale {
        std::locale before;
        explicit GlobalLocale(const std::locale& set) : before(std::locale::global(set)) {}
        ~GlobalLocale() { std::locale::global(before); }
    } guard(std::locale(std::locale::classic(), new GroupsEveryDigit));
    for (const auto& c : LocaleCases) EXPECT_EQ(FormatCarats(c.value), c.expected) << c.name;
}

// C's LC_NUMERIC, which the desktop's toolkit takes from the user's
// environment: printf's decimal point is then a comma (German), or U+066B,
// two bytes in UTF-8 (Pashto). The build generates both locales beside the
// tests (LOCPATH); the WebAssembly build's C library takes any name and
// keeps its point.
TEST(FormatCarats, IgnoresTheCLibrarysDecimalPoint) {
    struct Numeric {
        std::string before = std::setlocale(LC_NUMERIC, nullptr);
        ~Numeric() { std::setlocale(LC_NUMERIC, before.c_str()); }
    } guard;
    for (const char* name : {"de_DE.UTF-8", "ps_AF.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_NUMERIC, name), nullptr) << name;
        for (const auto& c : LocaleCases)
            EXPECT_EQ(FormatCarats(c.value), c.expected) << name << ": " << c.name;
    }
}

TEST(FormatCarats, GroupsWithTheRegionalThousandsSeparator) {
    SeparatorGuard guard;
    // clang-format off
    struct Case {
        const char* setting;
        const char* expected;
    } cases[] = {
        {".", "1.234.50"},
        {"", "1234.50"},
        {",", "1,234.50"},
        {"\xE2\x80\xAF", "1\xE2\x80\xAF" "234.50"},  // narrow no-break space, one character
        {"'", "1'234.50"},
        {"ab", "1,234.50"},                  // longer than one character
        {"\xE2\x80", "1,234.50"},            // not readable as UTF-8
        {"\xC3\xA9\xC3\xA9", "1,234.50"},    // two characters
    };
    // clang-format on
    for (const auto& c : cases) {
        SetThousandsSeparator(c.setting);
        EXPECT_EQ(FormatCarats(1234.5), c.expected) << "setting '" << c.setting << "'";
    }
    SetThousandsSeparator("");
    EXPECT_EQ(ThousandsSeparator(), "");
    // The exponent form never groups.
    SetThousandsSeparator(".");
    EXPECT_EQ(FormatCarats(-1234567.0), "-1.23457E06");
}

// ---- An independent, exact oracle for FormatCarats -------------------------
//
// The double m * 2^e is expanded exactly in decimal with a small big integer
// (base 10^9 limbs), rounded to 18 significant digits half to even, and the
// result text is then derived with integer arithmetic on those 18 digits.

class BigDecimal {
public:
    explicit BigDecimal(std::uint64_t value) {
        while (value > 0) {
            limbs_.push_back(static_cast<std::uint32_t>(value % Base));
            value /= Base;
        }
    }
    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % Base);
            carry = product / Base;
        }
        while (carry > 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % Base));
            carry /= Base;
        }
    }
    std::string Digits() const {
        std::string text = std::to_string(limbs_.back());
        for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
            const std::string part = std::to_string(*it);
            text += std::string(9 - part.size(), '0') + part;
        }
        return text;
    }

private:
    static constexpr std::uint32_t Base = 1000000000;
    std::vector<std::uint32_t> limbs_;
};

std::string OracleFormat(double value) {
    if (value == 0) return "0.00";
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binaryExponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    binaryExponent -= 53;
    BigDecimal exact(mantissa);
    int decimalShift = 0;  // value = digits * 10^decimalShift
    for (int k = binaryExponent; k > 0; k -= std::min(k, 29)) exact.Multiply(1u << std::min(k, 29));
    for (int k = -binaryExponent; k > 0; k -= std::min(k, 13)) {
        std::uint32_t power = 1;
        for (int j = 0; j < std::min(k, 13); ++j) power *= 5;
        exact.Multiply(power);
        decimalShift -= std::min(k, 13);
    }
    std::string digits = exact.Digits();
    int exponent = static_cast<int>(digits.size()) + decimalShift;  // digits before the point

    // 18 significant digits, ties to even.
    std::uint64_t d18 = 0;
    for (int k = 0; k < 18; ++k) d18 = d18 * 10 + (k < int(digits.size()) ? digits[k] - '0' : 0);
    if (digits.size() > 18) {
        const char next = digits[18];
        const bool restZero = digits.find_first_not_of('0', 19) == std::string::npos;
        if (next > '5' || (next == '5' && (!restZero || d18 % 2 == 1))) ++d18;
        if (d18 == 1000000000000000000ull) d18 /= 10, ++exponent;
    }

    const int kept = std::min(exponent + 2, 6);
    if (kept < 0) return "0.00";
    std::uint64_t scale = 1;
    for (int k = 0; k < 18 - kept; ++k) scale *= 10;
    std::uint64_t q = d18 / scale;
    if (d18 % scale >= scale / 2) ++q;  // half away from zero on the 18 digits
    // Now |value| ~ q * 10^(exponent - kept).
    const bool negative = value < 0 && q > 0;
    std::string sign = negative ? "-" : "";
    std::string qDigits = std::to_string(q);
    const int magnitude =
        static_cast<int>(qDigits.size()) + exponent - kept;  // digits before point
    if (q > 0 && magnitude > 6) {
        while (qDigits.size() > 1 && qDigits.back() == '0') qDigits.pop_back();
        std::string text = sign + qDigits.substr(0, 1);
        if (qDigits.size() > 1) text += "." + qDigits.substr(1);
        std::string e = std::to_string(magnitude - 1);
        if (e.size() < 2) e = "0" + e;
        return text + "E" + e;
    }
    std::uint64_t cents = q;
    for (int k = 0; k < exponent - kept + 2; ++k) cents *= 10;
    std::string whole = std::to_string(cents / 100);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(at, ",");
    const std::string hundredths = std::to_string(100 + cents % 100).substr(1);
    return sign + whole + "." + hundredths;
}

TEST(FormatCarats, AgreesWithAnExactOracleAcrossTheWholeRange) {
    SeparatorGuard guard;
    SetThousandsSeparator(",");
    const unsigned seed = 4242;
    std::mt19937_64 random(seed);
    std::vector<double> values;
    for (int k = 0; k < 60000; ++k) {  // any bit pattern: the whole range, both signs
        std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
    }
    std::uniform_real_distribution<double> logMagnitude(-4, 9);
    for (int k = 0; k < 60000; ++k) {  // where weights live
        const double value = std::pow(10.0, logMagnitude(random));
        values.push_back(random() & 1 ? value : -value);
    }
    for (int k = 0; k < 60000; ++k) {  // decimal halves, which the 18 digits decide
        const std::uint64_t cents = random() % 2000000000;
        const std::string text = std::to_string(cents / 1000) + "." +
                                 std::to_string(1000 + cents % 1000).substr(1) + "5";
        values.push_back(std::strtod(text.c_str(), nullptr) * (random() & 1 ? 1 : -1));
    }
    for (double value : values)
        ASSERT_EQ(FormatCarats(value), OracleFormat(value))
            << "seed " << seed << " value " << std::hexfloat << value;
}

TEST(ErrorReportText, AppendsAFullStopAfterCharactersAbovePoint) {
    const struct {
        const char* message;
        const char* expected;
    } cases[] = {
        {"'12a' is not a valid floating point value", "'12a' is not a valid floating point value."},
        {"Floating point overflow", "Floating point overflow."},
        {"ends with digit 7", "ends with digit 7."},
        {"ends with point.", "ends with point."},
        {"ends with bang!", "ends with bang!"},
        {"ends with paren)", "ends with paren)"},
        {"ends with space ", "ends with space "},
        {"ends with slash/", "ends with slash/."},
        {"ends with hyphen-", "ends with hyphen-"},
        {"", ""},
        {"caf\xC3\xA9", "caf\xC3\xA9."},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorReportText(c.message), c.expected);
}

}  // namespace
}  // namespace quorin
