// The shape of every text FormatCarats can write, for the fuzzers to check:
//   fixed:    [-] ( 0 | d{1,3} (S d{3})* ) . dd      S the thousands separator
//   exponent: [-] d [. d+] E dd+                     from 1,000,000 on
#pragma once

#include <string_view>

#include "keys.h"

namespace quorin::fuzz {

inline bool MatchesFixed(std::string_view text, std::string_view group, char point) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.size() < 4 || text[text.size() - 3] != point) return false;
    if (!IsDigit(text[text.size() - 2]) || !IsDigit(text.back())) return false;
    std::string_view whole = text.substr(0, text.size() - 3);
    if (whole.empty() || (whole[0] == '0' && whole.size() > 1)) return false;
    if (group.empty()) {
        for (char c : whole)
            if (!IsDigit(c)) return false;
        return true;
    }
    std::size_t leading = 0;
    while (leading < whole.size() && IsDigit(whole[leading]) && leading < 3) ++leading;
    if (leading == 0) return false;
    whole.remove_prefix(leading);
    while (!whole.empty()) {
        if (whole.substr(0, group.size()) != group) return false;
        whole.remove_prefix(group.size());
        if (whole.size() < 3 || !IsDigit(whole[0]) || !IsDigit(whole[1]) || !IsDigit(whole[2]))
            return false;
        whole.remove_prefix(3);
    }
    return true;
}

inline bool MatchesExponent(std::string_view text, char point) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty() || !IsDigit(text[0]) || text[0] == '0') return false;
    text.remove_prefix(1);
    if (!text.empty() && text[0] == point) {
        text.remove_prefix(1);
        std::size_t digits = 0;
        while (digits < text.size() && IsDigit(text[digits])) ++digits;
        // At most six significant digits in all, and no trailing zero.
        if (digits == 0 || digits > 5 || text[digits - 1] == '0') return false;
        text.remove_prefix(digits);
    }
    if (text.size() < 3 || text[0] != 'E') return false;
    for (char c : text.substr(1))
        if (!IsDigit(c)) return false;
    return true;
}

inline bool MatchesResultGrammar(std::string_view text, std::string_view group, char point) {
    return MatchesFixed(text, group, point) || MatchesExponent(text, point);
}

}  // namespace quorin::fuzz
