// The characters that the key rules name by code or by class.
#pragma once

namespace quorin {

// Typed by the Backspace key; every box accepts it.
inline constexpr char BackspaceKey = 8;

// '0' to '9' only: a byte beyond ASCII is never a digit.
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace quorin
