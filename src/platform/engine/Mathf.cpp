/*
 * Float conversions make the value whole first, with nearbyint or trunc, and then share one
 * saturating cast; integer narrowing has its own path, which SaturatingAdd also takes.
 */
#include "platform/engine/Mathf.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace fd::Mathf {

namespace {
template <class F>
std::int32_t Saturate(F v) {
    // NaN fails both range tests below, so it has to be caught before the cast, which is undefined
    // for it.
    if (std::isnan(v)) return 0;
    constexpr F kMax = static_cast<F>(2147483648.0);  // 2^31, exact in float and double
    if (v >= kMax) return std::numeric_limits<std::int32_t>::max();
    // Strictly less, unlike the test above: -2147483648.0 is itself a valid int32 and may be cast,
    // while 2147483648.0 is one too many and gives 2147483647.
    if (v < -kMax) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}
}  // namespace

float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

float Clamp(float v, float lo, float hi) {
    // A NaN fails both comparisons and comes back as NaN.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float RoundHalfToEven(float v) {
    // The default floating-point environment rounds to nearest with ties to even.
    return std::nearbyint(v);
}

double RoundHalfToEven(double v) {
    return std::nearbyint(v);
}

std::int32_t RoundToInt(float v) {
    return Saturate(RoundHalfToEven(v));
}

std::int32_t RoundToInt(double v) {
    return Saturate(RoundHalfToEven(v));
}

std::int32_t TruncToInt(float v) {
    return Saturate(std::trunc(v));
}

std::int32_t TruncToInt(double v) {
    return Saturate(std::trunc(v));
}

std::int32_t SaturateToInt32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // Widening one operand makes the sum 64-bit, so 2147483647 + 1 is held exactly before it is
    // cut back to 2147483647.
    return SaturateToInt32(std::int64_t{a} + b);
}

std::string FloatText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the written range.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

}  // namespace fd::Mathf
