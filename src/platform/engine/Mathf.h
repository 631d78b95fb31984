// Float32 helpers shared by every game subsystem: interpolation, clamping, rounding with ties
// to the even neighbour, float-to-int conversion that is defined for every input, and the
// default text form of a float that every label uses.
//
// Conversions never invoke undefined behaviour: out-of-range values saturate at the int32
// limits and NaN becomes 0.
#pragma once

#include <cstdint>
#include <string>

namespace fd::Mathf {

float Clamp01(float v);
float Clamp(float v, float lo, float hi);
// a + (b - a) * t with t clamped to 0..1.
float Lerp(float a, float b, float t);
// Rounds to the nearest whole value; a value exactly halfway goes to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -0.5 -> -0). NaN and the infinities come back unchanged.
float RoundHalfToEven(float v);
double RoundHalfToEven(double v);
// RoundHalfToEven, then converted to int32, saturating at the limits; NaN gives 0.
std::int32_t RoundToInt(float v);
std::int32_t RoundToInt(double v);
// Truncation towards zero, saturating at the int32 limits; NaN gives 0.
std::int32_t TruncToInt(float v);
std::int32_t TruncToInt(double v);
// int64 narrowed to int32, saturating at the limits.
std::int32_t SaturateToInt32(std::int64_t v);
// a + b, stopping at the int32 limits rather than wrapping.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

// The shortest text that reads back as the same float32; whole values have no decimal part
// ("59", "12.5", "-0.1", "1e+20", "NaN", "Infinity", "-Infinity").
std::string FloatText(float v);

}  // namespace fd::Mathf
