// Any bytes as a font file for the window font's one-strike face. Nothing is
// read beyond the bytes (the sanitizers see to that), and a face that is
// made is itself a sound file: its tables inside it and apart, one strike of
// 16 pixels, and the same edit made again on it gives the same strike.
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "font_tables.h"

namespace {

std::uint32_t Read32(const quorin::FontBytes& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The strike table's offset in a file whose tables were read.
std::size_t StrikeTable(const quorin::FontTables& tables) {
    for (const quorin::FontTable& table : tables)
        if (std::string_view(table.tag.data(), 4) == "EBLC") return table.offset;
    __builtin_trap();
}

void CheckFace(const quorin::FontBytes& face) {
    const auto read = quorin::ReadFontTables(face);
    if (!std::holds_alternative<quorin::FontTables>(read)) __builtin_trap();
    const std::size_t strikes = StrikeTable(std::get<quorin::FontTables>(read));
    if (Read32(face, strikes + 4) != 1 || face[strikes + 8 + 45] != 16) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> font(data, size);
    const auto tables = quorin::ReadFontTables(font);
    const auto face = quorin::SingleStrikeFace(font, 16, "MS Sans Serif 16px");
    if (const auto* error = std::get_if<quorin::FontTableError>(&face)) {
        // A file whose directory is sound is refused for what its tables hold.
        const bool directoryRefused = std::holds_alternative<quorin::FontTableError>(tables);
        const bool directoryError = *error == quorin::FontTableError::Truncated ||
                                    *error == quorin::FontTableError::TablePastEnd ||
                                    *error == quorin::FontTableError::TablesOverlap;
        if (directoryRefused != directoryError) __builtin_trap();
        return 0;
    }
    const quorin::FontBytes& edited = std::get<quorin::FontBytes>(face);
    if (std::holds_alternative<quorin::FontTableError>(tables)) __builtin_trap();
    CheckFace(edited);
    const auto again = quorin::SingleStrikeFace(edited, 16, "MS Sans Serif 16px");
    if (const auto* error = std::get_if<quorin::FontTableError>(&again)) {
        // Only the names, which grow each time, may no longer fit.
        if (*error != quorin::FontTableError::NamesTooLong &&
            *error != quorin::FontTableError::FileTooLarge)
            __builtin_trap();
        return 0;
    }
    CheckFace(std::get<quorin::FontBytes>(again));
    return 0;
}
