// The characters that the key rules name by code or by class.
#pragma once

#include "ascii.h"  // IsDigit, shared with the number rules

namespace quorin {

// Typed by the Backspace key; every box accepts it.
inline constexpr char BackspaceKey = 8;

}  // namespace quorin
