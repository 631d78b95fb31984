/*
 * Walks the bytes once, asking Utf8Length at each position whether a valid character starts there,
 * then copies that character whole or writes an escape in its place. Backslashes already in the
 * text pass unchanged, so the result is for reading and cannot be turned back reliably.
 */
#include "platform/io/PrintableText.h"

#include <cstdint>

namespace fd {

namespace {

// Length of the valid UTF-8 sequence at the start of s (strict: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0.
std::size_t Utf8Length(std::string_view s) {
    // Cast to unsigned because char may be signed, and bytes from 0x80 up would then compare as
    // negative.
    const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const auto cont = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    // `s` must not be empty; the loop in PrintableText ensures that.
    const std::uint8_t c = b(0);
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms. They and stray continuation bytes fall
    // through to 0.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(1) >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

void Hex(std::string& out, std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        const std::size_t n = Utf8Length(text.substr(i));
        // Skips just one byte, so a character after a broken sequence survives: 0xE2 followed by
        // "A" gives "\xe2A".
        if (n == 0) {
            Hex(out, c);
            ++i;
        } else if (c == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\r') {
            out += "\\r";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            Hex(out, c);
            ++i;
        } else if (n == 2 && c == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) < 0xA0) {
            // C1 controls, U+0080 to U+009F: shown by their code.
            Hex(out, c);
            Hex(out, static_cast<std::uint8_t>(text[i + 1]));
            i += 2;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace fd
