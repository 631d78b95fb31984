/*
 * Pins down the numeric helpers at the inputs where plain C++ rounding, casts and additions would
 * give another result or have none defined: ties, values beyond the int range, and text that must
 * read back unchanged.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/Mathf.h"

namespace fd {
namespace {

TEST(Mathf, RoundsHalfwayValuesToTheEvenNeighbour) {
    struct Case {
        float in;
        float out;
    };
    // Ties go to the even side, so 2.5 gives 2 where std::round would give 3. 2.4999998 and
    // 2.5000002 are the floats next to 2.5 and must not be taken for ties.
    const Case cases[] = {{0.5f, 0.0f},       {1.5f, 2.0f},   {2.5f, 2.0f},
                          {3.5f, 4.0f},       {-2.5f, -2.0f}, {2.4999998f, 2.0f},
                          {2.5000002f, 3.0f}, {58.5f, 58.0f}, {59.5f, 60.0f}};
    for (const Case& c : cases) EXPECT_EQ(Mathf::RoundHalfToEven(c.in), c.out) << c.in;
}

TEST(Mathf, ConversionsToIntAreDefinedForEveryInput) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    EXPECT_EQ(Mathf::RoundToInt(inf), kMax);
    EXPECT_EQ(Mathf::RoundToInt(-inf), kMin);
    // Beyond the int range a plain cast is undefined behaviour, so the result is held at the
    // nearest limit.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), kMax);
    EXPECT_EQ(Mathf::RoundToInt(-3e9f), kMin);
    EXPECT_EQ(Mathf::RoundToInt(2147483520.0f), 2147483520);  // the largest float below 2^31
    EXPECT_EQ(Mathf::RoundToInt(-2147483648.0f), kMin);
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    // A tie between 2147483647 and the even 2147483648, which is past the limit and is therefore
    // held back.
    EXPECT_EQ(Mathf::RoundToInt(2147483647.5), kMax);
    EXPECT_EQ(Mathf::TruncToInt(-2.9f), -2);
    EXPECT_EQ(Mathf::TruncToInt(1e300), kMax);
    // Widened to 64 bits first, so that the addition itself cannot overflow.
    EXPECT_EQ(Mathf::SaturateToInt32(std::int64_t{kMax} + 1), kMax);
    EXPECT_EQ(Mathf::SaturateToInt32(std::int64_t{kMin} - 1), kMin);
    EXPECT_EQ(Mathf::SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(Mathf::SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(Mathf::SaturatingAdd(kMax, kMin), -1);
}

TEST(Mathf, LerpAndClampKeepTheirLimits) {
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    // The fraction is limited to 0 to 1, so 2 ends at the upper value and -1 at the lower.
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
}

TEST(Mathf, FloatTextIsTheShortestFormThatReadsBack) {
    struct Case {
        float in;
        const char* text;
    };
    const Case cases[] = {
        {59.0f, "59"},    {12.5f, "12.5"}, {-0.1f, "-0.1"},   {0.0f, "0"},
        {1e20f, "1e+20"}, {41.0f, "41"},   {2200.0f, "2200"}, {0.333333343f, "0.33333334"}};
    for (const Case& c : cases) EXPECT_EQ(Mathf::FloatText(c.in), c.text);
    EXPECT_EQ(Mathf::FloatText(std::nanf("")), "NaN");
    EXPECT_EQ(Mathf::FloatText(-std::numeric_limits<float>::infinity()), "-Infinity");
    // Includes the largest finite float and the smallest positive one, where too few digits would
    // read back as another value.
    for (float v : {0.1f, 1.0f / 3.0f, 123456.789f, 3.4028235e38f, 1e-45f}) {
        const std::string text = Mathf::FloatText(v);
        float back = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, v) << text;
    }
}

}  // namespace
}  // namespace fd
