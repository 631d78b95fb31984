// What the wasm toolchain (clang 14, libc++ 13, emscripten's libc) lacks of what the game
// uses, given to every file of the web build as a forced include. The desktop build never sees
// this folder. Definitions are in wasm-compat.cpp.
#pragma once

#ifdef __cplusplus
#include <bit>
#include <charconv>
#include <system_error>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}
#endif

// Floating-point text as the C++17 library writes it without a format: the shortest text
// that reads back to the same value, fixed or scientific, whichever is shorter.
to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value);
from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format format = chars_format::general);
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format = chars_format::general);

}  // namespace std
extern "C" {
#endif

// No renameat2 in emscripten's libc: RENAME_NOREPLACE is checked, then renamed. The web build
// runs on one thread, so nothing comes between the check and the rename.
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif
int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
              unsigned int flags);

#ifdef __cplusplus
}
#endif
