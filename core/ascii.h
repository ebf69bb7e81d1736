// Character classes of the single-byte texts the boxes hold. Only ASCII
// counts: a byte beyond it is never a digit, whatever the C library's locale.
//   IsDigit('7') -> true    IsDigit('\xB2') -> false ('²' in Latin-1)
#pragma once

namespace quorin {

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace quorin
