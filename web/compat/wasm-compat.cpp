// Definitions for wasm-compat.h, and getrandom, which emscripten's libc declares but does not
// define.
#include <fcntl.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Fills the whole buffer or returns -1, without partial counts. A length of 600 takes chunks of
// 256, 256 and 88; a length of 0 returns 0 without asking for any bytes.
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned /*flags*/) {
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < length) {
        const size_t chunk = length - done < 256 ? length - done : 256;  // getentropy's limit
        if (getentropy(out + done, chunk) != 0) return -1;
        done += chunk;
    }
    return static_cast<ssize_t>(length);
}

// Builds the call from fstatat and renameat. With no flags it is a plain renameat;
// RENAME_NOREPLACE first looks for an existing target.
extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags) {
    // Any other flag is refused before a file is touched, so a caller does not get a plain rename
    // in place of what it asked for.
    if ((flags & ~static_cast<unsigned>(RENAME_NOREPLACE)) != 0) {
        errno = EINVAL;
        return -1;
    }
    if ((flags & RENAME_NOREPLACE) != 0) {
        struct stat st {};
        // Not following links makes a symbolic link at newpath count as existing even when it
        // points nowhere.
        if (fstatat(newdirfd, newpath, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            errno = EEXIST;
            return -1;
        }
        // ENOENT is the answer hoped for here. Other errors are returned with errno as fstatat set
        // it.
        if (errno != ENOENT) return -1;
    }
    return renameat(olddirfd, oldpath, newdirfd, newpath);
}

namespace {

// Only the float and double versions are defined. Each parses directly in its own type, so the
// round trip is tested with a single rounding.
template <typename T>
T ReadBack(const char* text);
template <>
float ReadBack<float>(const char* text) {
    return std::strtof(text, nullptr);
}
template <>
double ReadBack<double>(const char* text) {
    return std::strtod(text, nullptr);
}

// The shortest digits that read back to `value` (finite, positive), and the decimal exponent
// of the first digit.
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    // 9 significant digits are enough to tell any two floats apart, and 17 any two doubles, so the
    // loop ends with digits that read back.
    constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
    char buf[64];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        // %e counts the digits after the point, hence precision - 1. The cast from float to double
        // is exact.
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
        if (ReadBack<T>(buf) == value || precision == kMaxDigits) break;
    }
    // buf is "d.ddde[+-]xx" or "de[+-]xx".
    digits.clear();
    const char* p = buf;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// An integral value in fixed form shows its exact digits, as the C++ library does (of the
// same length as the shortest digits padded with zeros).
std::string Fixed(double value, const std::string& digits, int exponent) {
    const int n = static_cast<int>(digits.size());
    if (exponent < 0) {
        // Digits "15" with exponent -3 get two zeros: "0.0015".
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    if (exponent >= n - 1) {
        // The largest double has 309 digits before the point, which fits.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    // Digits "1234" with exponent 1 give "12.34".
    return digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
           digits.substr(static_cast<std::size_t>(exponent) + 1);
}

std::string Scientific(const std::string& digits, int exponent) {
    std::string s = digits.substr(0, 1);
    if (digits.size() > 1) s += "." + digits.substr(1);
    char e[16];
    // The exponent has a sign and at least two digits: "15" with exponent 20 becomes "1.5e+20".
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return s + e;
}

template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    std::string text;
    // signbit also sees the sign of negative zero, which a comparison with 0 would miss, so -0.0
    // is written "-0".
    if (std::signbit(value)) text = "-";
    if (std::isnan(value)) {
        text += "nan";
    } else if (std::isinf(value)) {
        text += "inf";
    } else if (value == 0) {
        text += "0";
    } else {
        std::string digits;
        int exponent = 0;
        ShortestDigits(std::fabs(value), digits, exponent);
        const std::string fixed = Fixed(std::fabs(static_cast<double>(value)), digits, exponent);
        const std::string scientific = Scientific(digits, exponent);
        // The shorter form wins, and fixed wins a tie: 10000 stays "10000" against "1e+04", but
        // 100000 becomes "1e+05".
        text += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    // When the text does not fit, nothing is written. On success no terminating zero is added.
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest prefix of [first, last) that is a decimal number as from_chars reads it: an
// optional minus, digits with at most one point (at least one digit), an optional exponent;
// or inf, infinity or nan (any case).
const char* NumberEnd(const char* first, const char* last, std::chars_format format) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // "infinity" comes before "inf", or the shorter word would match first and leave "inity"
    // unread.
    for (const char* word : {"infinity", "inf", "nan"}) {
        const std::size_t n = std::strlen(word);
        if (static_cast<std::size_t>(last - p) >= n && strncasecmp(p, word, n) == 0) return p + n;
    }
    int digits = 0;
    while (p != last && IsDigit(*p)) ++p, ++digits;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) ++p, ++digits;
    }
    // A lone "-" or "." has no digits; returning first tells FromChars that there is no number.
    if (digits == 0) return first;
    const bool exponentAllowed = (format & std::chars_format::scientific) != std::chars_format{};
    if (exponentAllowed && p != last && (*p == 'e' || *p == 'E')) {
        // q looks ahead and p follows only once a digit is found, so "1e+" ends after the "1".
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
        }
    }
    return p;
}

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value,
                                 std::chars_format format) {
    const char* end = NumberEnd(first, last, format);
    if (end == first) return {first, std::errc::invalid_argument};
    // strtof and strtod need a terminating zero, which [first, last) need not have. The copy also
    // limits them to the accepted prefix: of "0x10" they see just "0".
    const std::string text(first, end);
    // The conversions set errno on an error but do not clear it on success.
    errno = 0;
    const T read = ReadBack<T>(text.c_str());
    // ERANGE may also come with a tiny nonzero result, which is accepted. Only overflow to
    // infinity or underflow to zero fails, and then value keeps its old contents.
    if (errno == ERANGE && (std::isinf(read) || read == 0))
        return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc{}};
}

}  // namespace

namespace std {

to_chars_result to_chars(char* first, char* last, float value) {
    return ToChars(first, last, value);
}
to_chars_result to_chars(char* first, char* last, double value) {
    return ToChars(first, last, value);
}
// ptr in the result points past the number read, or at first when there was none.
from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format format) {
    return FromChars(first, last, value, format);
}
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format) {
    return FromChars(first, last, value, format);
}

}  // namespace std
