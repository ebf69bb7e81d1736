// The characters that the key rules name by code.
#pragma once

namespace quorin {

// Typed by the Backspace key; every box accepts it.
inline constexpr char BackspaceKey = 8;

}  // namespace quorin
