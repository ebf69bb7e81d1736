#include "weight_calculation.h"

#include "number_text.h"

namespace quorin {

std::optional<GravityRange> TypedGravityRange(std::string_view text) {
    // Each part is read once: for a long text, reading it is most of what
    // Calculate takes.
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) {
        const std::optional<Extended> gravity = ParsedFloatText(text);
        if (!gravity) return std::nullopt;
        return GravityRange{StoreDouble(*gravity), 0.0};
    }
    // Only the first '-' divides; a later one stays in the high part and
    // is judged there as part of a number.
    const std::optional<Extended> low = ParsedFloatText(text.substr(0, dash));
    if (!low) return std::nullopt;
    const double storedLow = StoreDouble(*low);
    const std::optional<Extended> high = ParsedFloatText(text.substr(dash + 1));
    if (!high) return std::nullopt;
    return GravityRange{storedLow, StoreDouble(*high)};
}

std::optional<std::size_t> CalculationLine(int selectedEntry, std::size_t lineCount) {
    if (selectedEntry < 0 || static_cast<std::size_t>(selectedEntry) >= lineCount)
        return std::nullopt;
    return static_cast<std::size_t>(selectedEntry);
}

CalculationOutcome CalculateResult(std::string_view volFactorText, std::string_view widthText,
                                   const MaterialChoice& material) {
    using Kind = CalculationOutcome::Kind;
    if (volFactorText.empty() || widthText.empty()) return {Kind::NothingToDo, {}};

    GravityRange gravity{};
    if (material.hasSelectedEntry) {
        gravity = LineGravityRange(material.text);
    } else {
        const auto typed = TypedGravityRange(material.text);
        if (!typed) return {Kind::InvalidGravity, {}};
        gravity = *typed;
    }

    // Each step computes in extended precision and is stored as a double at
    // its end; the volume factor alone is never stored, so 1e500 x 0 is 0.
    double weightHigh = 0;
    const double w = StoreDouble(ParseFloatText(widthText));
    const Extended extendedWidth(w);
    const double cube = StoreDouble(extendedWidth * extendedWidth * extendedWidth);
    double t = StoreDouble(ParseFloatText(volFactorText) * Extended(cube));
    t = StoreDouble(Extended(t) / Extended(MilligramsPerCarat));
    if (gravity.high > 0) weightHigh = StoreDouble(Extended(t) * Extended(gravity.high));
    const double weightLow = StoreDouble(Extended(t) * Extended(gravity.low));

    if (weightLow <= WeightLimit && weightHigh <= WeightLimit) {
        std::string text = FormatCarats(weightLow);
        if (weightHigh > 0) text += " - " + FormatCarats(weightHigh);
        return {Kind::ResultText, std::move(text)};
    }
    return {Kind::ResultText, std::string(OverLimitText)};
}

}  // namespace quorin
