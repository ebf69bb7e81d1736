// ParseFloatText and IsValidFloat must agree on every input, and a value
// that is read is always finite.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool valid = quorin::IsValidFloat(text);
    bool parsed = false;
    try {
        const quorin::Extended value = quorin::ParseFloatText(text);
        parsed = true;
        if (!isfinite(value)) __builtin_trap();
        try {
            const double stored = quorin::StoreDouble(value);
            if (!std::isfinite(stored)) __builtin_trap();
        } catch (const quorin::FloatOverflowError&) {
            if (abs(value) <= quorin::Extended(DBL_MAX)) __builtin_trap();
        }
    } catch (const quorin::ConversionError& error) {
        const std::string expected =
            "'" + std::string(text) + "' is not a valid floating point value";
        // what() is a C string: a text holding a NUL byte shows up to it.
        if (std::strcmp(error.what(), expected.c_str()) != 0) __builtin_trap();
    }
    if (valid != parsed) __builtin_trap();
    return 0;
}
