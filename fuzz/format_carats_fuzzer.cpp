// FormatCarats on any finite double writes a text of its grammar, with any
// of the thousands separators a regional setting can give.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "number_text.h"
#include "result_grammar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value)) return 0;

    static constexpr const char* Separators[] = {",", ".", "", "\xE2\x80\xAF", "'"};
    const char* separator = Separators[size > sizeof value ? data[sizeof value] % 5 : 0];
    quorin::SetThousandsSeparator(separator);
    const std::string text = quorin::FormatCarats(value);
    if (!quorin::fuzz::MatchesResultGrammar(text, separator, '.')) __builtin_trap();
    // A sign is kept only where digits remain.
    if (text.front() == '-' && !std::signbit(value)) __builtin_trap();
    quorin::SetThousandsSeparator(",");
    return 0;
}
