// Emscripten 3.1.6's libc++ predates std::bit_cast, which the shared test
// sources use; this build supplies it, as later libc++ releases do, from the
// compiler's own builtin. Included into every source of the web build.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
