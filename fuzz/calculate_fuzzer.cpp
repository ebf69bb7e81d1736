// CalculateResult on any three texts ends in an outcome or one of the two
// number errors, nothing else; a result text is a weight, a range of two
// weights, or the over-limit text.
#include <cstdint>
#include <string>
#include <string_view>

#include "number_text.h"
#include "result_grammar.h"
#include "weight_calculation.h"

namespace {

bool IsWeightText(std::string_view text) {
    return quorin::fuzz::MatchesResultGrammar(text, ",", '.');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Layout: one control byte, then the three texts separated by '\n'.
    if (size < 1) return 0;
    const std::uint8_t control = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view texts[3];
    for (int k = 0; k < 2; ++k) {
        const auto cut = rest.find('\n');
        texts[k] = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    }
    texts[2] = rest;

    quorin::MaterialChoice material{false, texts[2]};
    if (control & 1) {
        const auto& table = quorin::MaterialTable();
        material = {true, table[(control >> 1) % table.size()]};
    }

    if (!material.hasSelectedEntry) {
        // TypedGravityRange is the material half of the calculation; it
        // may only overflow, never fail otherwise.
        try {
            (void)quorin::TypedGravityRange(material.text);
        } catch (const quorin::FloatOverflowError&) {
        }
    }

    try {
        const auto outcome = quorin::CalculateResult(texts[0], texts[1], material);
        using Kind = quorin::CalculationOutcome::Kind;
        switch (outcome.kind) {
            case Kind::NothingToDo:
                if (!texts[0].empty() && !texts[1].empty()) __builtin_trap();
                break;
            case Kind::InvalidGravity:
                if (material.hasSelectedEntry) __builtin_trap();
                break;
            case Kind::ResultText: {
                if (outcome.text == quorin::OverLimitText) break;
                const auto dash = outcome.text.find(" - ");
                if (!IsWeightText(outcome.text.substr(0, dash))) __builtin_trap();
                if (dash != std::string::npos && !IsWeightText(outcome.text.substr(dash + 3)))
                    __builtin_trap();
                break;
            }
        }
    } catch (const quorin::ConversionError&) {
    } catch (const quorin::FloatOverflowError&) {
    }
    return 0;
}
