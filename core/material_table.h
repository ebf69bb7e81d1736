// The built-in table of gem materials and their specific gravities.
//
// Each line is "name,gravity" or "name,low,high":
//   "amber,1.10"                        -> listed as "amber 1.10",  gravity 1.10
//   "achroite (tourmaline),3.03,3.10"   -> listed as "achroite (tourmaline) 3.03 - 3.10"
// The order is the list's order and is deliberately not fully sorted; the
// material box's entry i always stands for table line i.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quorin {

// A high of 0 means a single gravity.
struct GravityRange {
    double low;
    double high;
};

inline constexpr std::size_t MaterialCount = 203;

const std::array<std::string_view, MaterialCount>& MaterialTable();

// The first ',' becomes ' ', the second " - "; nothing else changes.
std::string MaterialDisplayText(std::string_view line);

// The gravities after the name, read with '.' as the decimal point.
GravityRange LineGravityRange(std::string_view line);

}  // namespace quorin
