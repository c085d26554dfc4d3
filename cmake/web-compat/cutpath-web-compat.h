// Standard library pieces that emscripten 3.1.6's libc++ 14 lacks, for the web build only
// (cmake/Web.cmake includes this file ahead of every C++ source). Each is defined only
// where the library does not say it has it.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
// <bit>'s std::bit_cast, by the compiler's builtin (clang 14 has it).
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
