// Extended against the hardware: on x86, where long double is the 80-bit
// format, the same seeded random operands go through both and must give the
// same bits, and the same doubles (or the same overflow) when stored.
// Everywhere, a digest of calculation-shaped cases must equal the one the x86
// hardware gives, so arm64 is held to the same bits.
#include "extended.h"
#include "number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#ifndef QUORIN_EXTENDED_CASES
#define QUORIN_EXTENDED_CASES 1000000
#endif

namespace quorin {
namespace {

constexpr std::uint64_t Seed = 20261216;

// Random operands from the raw 64-bit generator only: its sequence is fixed
// by the standard, the distributions' are not, and the digest below must be
// the same with every standard library.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    std::uint64_t Bits() { return random_(); }
    int Int(int low, int high) {
        return low + static_cast<int>(random_() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool Coin() { return (random_() & 1) != 0; }

    // A full 64-bit significand; every other one has a run of zeros or ones
    // at its end, so that exact results, ties and carries come up often.
    std::uint64_t Significand() {
        std::uint64_t s = random_() | (std::uint64_t{1} << 63);
        switch (random_() % 4) {
            case 0:
                s &= ~std::uint64_t{0} << Int(1, 62);
                break;
            case 1:
                s |= (std::uint64_t{1} << Int(1, 62)) - 1;
                break;
            default:
                break;
        }
        return s;
    }

    // A double with 2^lowExponent <= |value| < 2^(highExponent + 1); below
    // 2^-1022 it is subnormal.
    double Double(int lowExponent, int highExponent) {
        const std::uint64_t significand = Significand() >> 11;
        const double value =
            std::ldexp(static_cast<double>(significand), Int(lowExponent, highExponent) - 52);
        return Coin() ? -value : value;
    }

private:
    std::mt19937_64 random_;
};

// A stored step: the double, or the overflow.
struct Stored {
    std::uint64_t bits;
    bool overflow;
    bool operator==(const Stored&) const = default;
};

std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double DoubleOf(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Stored Store(const Extended& value) {
    try {
        return {BitsOf(StoreDouble(value)), false};
    } catch (const FloatOverflowError&) {
        return {0, true};
    }
}

#if LDBL_MANT_DIG == 64

// Random operands per comparison with the hardware.
constexpr int Cases = QUORIN_EXTENDED_CASES;

std::ostream& operator<<(std::ostream& out, const Stored& stored) {
    return stored.overflow ? out << "overflow" : out << std::hexfloat << DoubleOf(stored.bits);
}

// Extended value significand x 2^(exponent - 63), exact in its normal range.
Extended MakeExtended(std::uint64_t significand, int exponent, bool negative) {
    const Extended value = ldexp(Extended(significand), exponent - 63);
    return negative ? -value : value;
}

// The hardware's rule for the same step: x87 rounds to the double once and
// gives infinity beyond it.
Stored Store(long double value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) return {0, true};
    return {BitsOf(stored), false};
}

bool SameBits(long double a, long double b) {
    // Only the 10 bytes of the x87 format carry the value; the rest is padding.
    return std::memcmp(&a, &b, 10) == 0;
}

// The same value, except where the hardware keeps an extended subnormal
// (below 2^-16382), which Extended has as a zero of the same sign.
::testing::AssertionResult Same(const Extended& ours, long double hardware) {
    const auto converted = static_cast<long double>(ours);
    const bool same = hardware != 0 && std::fabs(hardware) < LDBL_MIN
                          ? ours == 0 && signbit(ours) == std::signbit(hardware)
                          : SameBits(converted, hardware);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << std::hexfloat << "Extended " << converted << ", hardware " << hardware;
}

long double Hardware(const Extended& value) {
    return static_cast<long double>(value);
}

TEST(ExtendedMatchesHardware, ConvertsToAndFromLongDoubleExactly) {
    Operands random(Seed);
    for (int k = 0; k < Cases; ++k) {
        const long double value = std::ldexp(static_cast<long double>(random.Significand()),
                                             random.Int(-16382, 16383) - 63);
        const Extended ours(value);
        ASSERT_TRUE(SameBits(Hardware(ours), value)) << std::hexfloat << value;
        ASSERT_TRUE(SameBits(Hardware(-ours), -value)) << std::hexfloat << value;
    }
    EXPECT_TRUE(SameBits(Hardware(Extended(LDBL_MAX)), LDBL_MAX));
    EXPECT_TRUE(SameBits(Hardware(Extended(LDBL_MIN)), LDBL_MIN));
    EXPECT_TRUE(SameBits(Hardware(-Extended(0)), -0.0L));
}

// The digits accumulate as value x 10 + digit and then scale by the powers of
// ten; this is the same reading done in hardware.
bool HardwareRead(const std::string& digits, int pointAt, int exponent, long double& value) {
    long double mantissa = 0;
    for (char digit : digits) mantissa = mantissa * 10 + (digit - '0');
    if (std::isinf(mantissa)) return false;
    constexpr long double Powers[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                      1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
                                      1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
                                      1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
    std::int64_t p = exponent - (static_cast<std::int64_t>(digits.size()) - pointAt);
    if (mantissa != 0 && p > 0) {
        for (; p > 31; p -= 31) {
            mantissa *= Powers[31];
            if (std::isinf(mantissa)) return false;
        }
        mantissa *= Powers[p];
        if (std::isinf(mantissa)) return false;
    } else if (mantissa != 0) {
        for (; p < -31 && mantissa != 0; p += 31) mantissa /= Powers[31];
        if (mantissa != 0) mantissa /= Powers[-p];
    }
    value = mantissa;
    return true;
}

TEST(ExtendedMatchesHardware, ReadsDigitsAndScalesByPowersOfTen) {
    // The table of powers itself, up and down.
    for (int k = 0; k <= 31; ++k) {
        long double power = 0;
        ASSERT_TRUE(HardwareRead("1", 1, k, power));
        EXPECT_TRUE(Same(ParseFloatText("1e" + std::to_string(k)), power)) << "10^" << k;
        ASSERT_TRUE(HardwareRead("1", 1, -k, power));
        EXPECT_TRUE(Same(ParseFloatText("1e-" + std::to_string(k)), power)) << "10^-" << k;
    }

    Operands random(Seed + 1);
    for (int k = 0; k < Cases; ++k) {
        // Up to 19 digits are exact, beyond that every step rounds.
        std::string digits(random.Int(1, random.Coin() ? 19 : 26), '0');
        for (char& digit : digits) digit = static_cast<char>('0' + random.Int(0, 9));
        const int pointAt = random.Int(0, static_cast<int>(digits.size()));
        // Mostly within the double range, sometimes out to the extended limits.
        const int exponent =
            random.Int(0, 7) != 0 ? random.Int(-340, 330) : random.Int(-4990, 4960);
        const std::string text = digits.substr(0, pointAt) + '.' + digits.substr(pointAt) + 'e' +
                                 std::to_string(exponent);

        long double hardware = 0;
        const bool hardwareValid = HardwareRead(digits, pointAt, exponent, hardware);
        ASSERT_EQ(IsValidFloat(text), hardwareValid) << text;
        if (!hardwareValid) continue;
        const Extended ours = ParseFloatText(text);
        ASSERT_TRUE(Same(ours, hardware)) << text;
        ASSERT_EQ(Store(ours), Store(hardware)) << text;
    }
}

// The readings where the digits stop being exact (2^64 = 18446744073709551616
// lies between 19 and 20 digits), where they run out of the extended range
// (about 4933 digits), and long runs of zeros before and after the point.
TEST(ExtendedMatchesHardware, ReadsLongRunsAndDigitsAroundTwoToThe64) {
    struct Run {
        std::string digits;
        int pointAt;
    };
    std::vector<Run> runs = {
        {"18446744073709551615", 20},  // 2^64 - 1
        {"18446744073709551616", 20},
        {"99999999999999999999", 20},
        {"999999999999999999999", 21},
        {"10000000000000000000000001", 26},
        {std::string(4931, '9'), 4931},
        {std::string(4933, '9'), 4933},  // beyond the range
        {std::string(4940, '9') + "5", 4940},
        {std::string(99'996, '0') + "2663", 99'997},
        {std::string(99'999, '0') + "8", 100'000},
        {"1" + std::string(50'000, '0') + "1", 1},
    };
    // Every digit after the largest 19-digit value that still takes one
    // exactly, and after the next one, which need not.
    for (const char* first19 : {"1844674407370955160", "1844674407370955161"})
        for (char last = '0'; last <= '9'; ++last)
            runs.push_back({first19 + std::string(1, last), 20});
    for (const Run& run : runs) {
        const std::string text =
            run.digits.substr(0, run.pointAt) + '.' + run.digits.substr(run.pointAt);
        long double hardware = 0;
        const bool hardwareValid = HardwareRead(run.digits, run.pointAt, 0, hardware);
        const std::string shown = text.substr(0, 40) + "... (" + std::to_string(text.size()) + ")";
        ASSERT_EQ(IsValidFloat(text), hardwareValid) << shown;
        if (!hardwareValid) continue;
        EXPECT_TRUE(Same(ParseFloatText(text), hardware)) << shown;
    }
}

TEST(ExtendedMatchesHardware, CubesAWidth) {
    Operands random(Seed + 2);
    for (int k = 0; k < Cases; ++k) {
        // Subnormal widths to widths whose cube overflows (about 5.64e102 = 2^341.5).
        const double w = random.Int(0, 3) != 0 ? random.Double(-20, 40) : random.Double(-1074, 345);
        const Extended ours = Extended(w) * Extended(w) * Extended(w);
        const long double hardware = static_cast<long double>(w) * w * w;
        ASSERT_TRUE(Same(ours, hardware)) << std::hexfloat << w;
        ASSERT_EQ(Store(ours), Store(hardware)) << std::hexfloat << w;
    }
}

TEST(ExtendedMatchesHardware, MultipliesAndDividesTheSteps) {
    Operands random(Seed + 3);
    for (int k = 0; k < Cases; ++k) {
        // Volume factor (any extended value) x cube, t / 200, t x gravity, and
        // a division of two random values as the scaling does.
        const Extended factor = MakeExtended(
            random.Significand(),
            random.Int(0, 3) != 0 ? random.Int(-1100, 1100) : random.Int(-16382, 16383),
            random.Coin());
        const double cube = random.Double(-1074, 1023);
        const double t = random.Double(-1074, 1023);
        const double gravity =
            random.Int(0, 3) != 0 ? random.Double(-2, 5) : random.Double(-1074, 1023);

        const Extended product = factor * Extended(cube);
        const long double hardwareProduct = Hardware(factor) * cube;
        ASSERT_TRUE(Same(product, hardwareProduct))
            << std::hexfloat << Hardware(factor) << " x " << cube;
        ASSERT_EQ(Store(product), Store(hardwareProduct))
            << std::hexfloat << Hardware(factor) << " x " << cube;

        const Extended quotient = Extended(t) / Extended(200);
        ASSERT_TRUE(Same(quotient, static_cast<long double>(t) / 200)) << std::hexfloat << t;
        ASSERT_EQ(Store(quotient), Store(static_cast<long double>(t) / 200)) << std::hexfloat << t;

        const Extended weight = Extended(t) * Extended(gravity);
        const long double hardwareWeight = static_cast<long double>(t) * gravity;
        ASSERT_TRUE(Same(weight, hardwareWeight)) << std::hexfloat << t << " x " << gravity;
        ASSERT_EQ(Store(weight), Store(hardwareWeight)) << std::hexfloat << t << " x " << gravity;

        const Extended ratio = factor / Extended(cube);
        ASSERT_TRUE(Same(ratio, Hardware(factor) / cube))
            << std::hexfloat << Hardware(factor) << " / " << cube;
    }
}

TEST(ExtendedMatchesHardware, StoresIntoADoubleWithOneRounding) {
    Operands random(Seed + 4);
    for (int k = 0; k < Cases; ++k) {
        std::uint64_t significand = random.Significand();
        int exponent = 0;
        switch (random.Int(0, 3)) {
            case 0:  // anywhere a double reaches, and a little beyond
                exponent = random.Int(-1100, 1030);
                break;
            case 1:  // at the overflow boundary: DBL_MAX plus or minus a few half units
                exponent = 1023;
                significand = 0xFFFFFFFFFFFFF800u + (random.Bits() % 8192) - 4096;
                if (significand < (std::uint64_t{1} << 63)) significand = ~std::uint64_t{0};
                break;
            case 2:  // near and within the subnormal range
                exponent = random.Int(-1080, -1015);
                break;
            default: {  // an exact tie between two doubles, normal or subnormal
                exponent = random.Int(-1076, 1023);
                const int dropped = std::min(63, 11 + std::max(0, -1022 - exponent));
                significand &= ~std::uint64_t{0} << dropped;
                significand |= std::uint64_t{1} << (dropped - 1);
                significand |= std::uint64_t{1} << 63;
                break;
            }
        }
        const Extended ours = MakeExtended(significand, exponent, random.Coin());
        ASSERT_EQ(Store(ours), Store(Hardware(ours))) << std::hexfloat << Hardware(ours);
    }
}

#endif  // LDBL_MANT_DIG == 64

// Width, volume factor and gravity texts through every step of the weight,
// folded into one digest of the stored doubles and overflows. The constant is
// the digest on x86, where the test also checks it against the hardware; on
// any other processor the same texts must give the same bits.
TEST(ExtendedEverywhere, CalculationStepsGiveTheX86Bits) {
    constexpr std::uint64_t X86Digest = 0x35B0C067F559BCB3u;
    constexpr int Calculations = 200000;
    Operands random(Seed + 5);
    auto text = [&] {
        std::string digits(random.Int(1, 21), '0');
        for (char& digit : digits) digit = static_cast<char>('0' + random.Int(0, 9));
        digits.insert(random.Int(0, static_cast<int>(digits.size())), 1, '.');
        return digits + 'e' + std::to_string(random.Int(-120, 110));
    };
    std::uint64_t digest = 0;
    auto fold = [&](const Stored& stored) {
        digest =
            (digest ^ stored.bits ^ (stored.overflow ? 0x9E3779B97F4A7C15u : 0)) * 0x100000001B3u;
    };
    for (int k = 0; k < Calculations; ++k) {
        const std::string widthText = text();
        const std::string volumeText = text();
        const double gravity = random.Double(-2, 5);
        const Stored width = Store(ParseFloatText(widthText));
        fold(width);
        if (width.overflow) continue;
        const Extended w(DoubleOf(width.bits));
        const Stored cube = Store(w * w * w);
        fold(cube);
        if (cube.overflow) continue;
        const Stored product = Store(ParseFloatText(volumeText) * Extended(DoubleOf(cube.bits)));
        fold(product);
        if (product.overflow) continue;
        const Stored t = Store(Extended(DoubleOf(product.bits)) / Extended(200));
        fold(t);
        fold(Store(Extended(DoubleOf(t.bits)) * Extended(gravity)));
#if LDBL_MANT_DIG == 64
        const long double hardwareWidth = DoubleOf(width.bits);
        ASSERT_EQ(cube, Store(hardwareWidth * hardwareWidth * hardwareWidth)) << widthText;
        ASSERT_EQ(t, Store(static_cast<long double>(DoubleOf(product.bits)) / 200));
#endif
    }
    EXPECT_EQ(digest, X86Digest);
}

}  // namespace
}  // namespace quorin
