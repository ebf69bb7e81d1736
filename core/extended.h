// The 80-bit extended format in software, the same on every processor:
// a 64-bit significand, exponents from 2^-16382 to 2^16383, and every
// +, -, *, / and conversion rounded once to nearest, ties to even.
//
//   Extended(1) + 0x1p-64        -> 1             (a tie, kept even)
//   Extended(1) + 0x1.8p-64      -> 1 + 2^-63     (64 bits, where a double has 53)
//   static_cast<double>(x)       -> x rounded once to the nearest double
//   static_cast<long double>(x)  -> exact where long double has 64 or more
//                                   significand bits (x86, arm64)
//
// x86's long double has this arithmetic in hardware, but arm64's is a
// 113-bit quad and MSVC's and Apple's are plain doubles; one software type
// keeps the results bit for bit the same everywhere, and x86 runs the same
// code so that what is tested is what ships.
//
// One difference from the hardware format: there are no extended subnormals.
// A result below 2^-16382 becomes a zero of the same sign, where x87 would keep
// a few bits. Such a value, even times the largest double, stays below
// 2^-15358, far under the smallest double, so it is stored as that same signed
// zero either way: no double the program stores or shows changes.
#pragma once

#include <cstdint>
#include <type_traits>

#include <boost/multiprecision/cpp_bin_float.hpp>

namespace quorin {

using Extended = boost::multiprecision::cpp_bin_float_double_extended;

// Boost's name for this type; should a later Boost change what it stands for
// (another exponent range, expression templates on), the build stops here
// instead of the results changing quietly. Expression templates off: each
// operation is evaluated, and so rounded, on its own, as the hardware would;
// a*b+c is never fused into one rounding.
static_assert(
    std::is_same_v<Extended,
                   boost::multiprecision::number<
                       boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2,
                                                            void, std::int16_t, -16382, 16383>,
                       boost::multiprecision::et_off>>);

}  // namespace quorin
