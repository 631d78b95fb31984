#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/ButtonFace.h"
#include "support/RecordingRenderer.h"

namespace fd {
namespace {

constexpr Color kBlue{0.14f, 0.15f, 0.22f, 1.0f};
constexpr Color kGold{0.95f, 0.79f, 0.3f, 1.0f};

// What the recorded pieces show at canvas point (x, y): the texel of the piece that covers it
// (nearest) or the colour of the fill, or nothing. Also counts how many pieces cover the point.
struct Sample {
    int covering = 0;
    Color texel{0, 0, 0, 0};
};

Sample At(const test::RecordingRenderer& r, float x, float y) {
    Sample s;
    for (const auto& f : r.fills) {
        const Rect& q = f.rect;
        if (x < q.x || x >= q.x + q.width || y < q.y || y >= q.y + q.height) continue;
        ++s.covering;
        s.texel = f.color;
    }
    for (const auto& p : r.pictures) {
        const Rect& q = p.rect;
        if (x < q.x || x >= q.x + q.width || y < q.y || y >= q.y + q.height) continue;
        ++s.covering;
        const Texture& t = *p.texture;
        const int tx = std::min(
            t.width() - 1, static_cast<int>((x - q.x) / q.width * static_cast<float>(t.width())));
        const int ty = std::min(t.height() - 1, static_cast<int>((y - q.y) / q.height *
                                                                 static_cast<float>(t.height())));
        const auto i = (static_cast<std::size_t>(ty) * static_cast<std::size_t>(t.width()) +
                        static_cast<std::size_t>(tx)) *
                       4U;
        s.texel = {t.rgba()[i] / 255.0f, t.rgba()[i + 1] / 255.0f, t.rgba()[i + 2] / 255.0f,
                   t.rgba()[i + 3] / 255.0f};
    }
    return s;
}

float Lightness(Color c) {
    return c.r + c.g + c.b;
}

TEST(ButtonFaceTest, APanelIsRoundedLitAlongTheTopShadedAlongTheBottomAndRimmed) {
    test::RecordingRenderer r;
    const Rect box{100, 200, 400, 240};
    DrawPanel(r, box, {kBlue, kGold, 4.0f}, 1.0f, 1.0f);
    ASSERT_FALSE(r.pictures.empty());
    // The pieces cover the box once each, and nothing outside it.
    for (float y = box.y + 0.5f; y < box.y + box.height; y += 7.0f) {
        for (float x = box.x + 0.5f; x < box.x + box.width; x += 7.0f)
            ASSERT_EQ(At(r, x, y).covering, 1) << x << "," << y;
    }
    EXPECT_EQ(At(r, box.x - 1, box.y + 100).covering, 0);
    EXPECT_EQ(At(r, box.x + 200, box.y + box.height + 1).covering, 0);

    // A round corner: its very corner is not painted, the face inside it is.
    EXPECT_LT(At(r, box.x + 0.5f, box.y + 0.5f).texel.a, 0.1f);
    EXPECT_GT(At(r, box.x + 20, box.y + 20).texel.a, 0.99f);
    // The rim in its colour on the sides; the face in the panel's colour in the middle.
    const Color rim = At(r, box.x + 1.5f, box.y + 120).texel;
    EXPECT_NEAR(rim.r, kGold.r, 0.05f);
    EXPECT_NEAR(rim.b, kGold.b, 0.05f);
    const Color middle = At(r, box.x + 200, box.y + 120).texel;
    EXPECT_NEAR(Lightness(middle), Lightness(kBlue), 0.15f);
    // Lighter just inside the rim at the top than in the middle, darker at the bottom.
    EXPECT_GT(Lightness(At(r, box.x + 200, box.y + 5.5f).texel), Lightness(middle) + 0.1f);
    EXPECT_LT(Lightness(At(r, box.x + 200, box.y + box.height - 5.5f).texel),
              Lightness(middle) - 0.05f);
    // Painted in its colours: drawn untinted, with the panel's alpha; the middle, one colour,
    // is filled.
    for (const auto& p : r.pictures) EXPECT_FLOAT_EQ(p.tint.r, 1.0f);
    ASSERT_EQ(r.fills.size(), 1U);
    EXPECT_EQ(r.pictures.size(), 8U);
}

TEST(ButtonFaceTest, APanelIsPaintedOncePerLookAndFadesByItsTint) {
    test::RecordingRenderer first;
    DrawPanel(first, {0, 0, 300, 300}, {kBlue}, 1.0f, 1.0f);
    test::RecordingRenderer again;
    DrawPanel(again, {50, 50, 500, 120}, {{kBlue.r, kBlue.g, kBlue.b, 0.5f}}, 1.0f, 0.5f);
    ASSERT_EQ(first.pictures.size(), again.pictures.size());
    for (std::size_t i = 0; i < first.pictures.size(); ++i) {
        EXPECT_EQ(first.pictures[i].texture, again.pictures[i].texture);
        EXPECT_FLOAT_EQ(again.pictures[i].tint.a, 0.25f);
    }
    ASSERT_EQ(again.fills.size(), 1U);
    EXPECT_FLOAT_EQ(again.fills[0].color.a, 0.25f);
    test::RecordingRenderer gold;
    DrawPanel(gold, {0, 0, 300, 300}, {kGold}, 1.0f, 1.0f);
    EXPECT_NE(gold.pictures[0].texture, first.pictures[0].texture);
}

TEST(ButtonFaceTest, CornersFollowTheScaleAndNeverOutgrowThePanel) {
    struct Case {
        Rect box;
        float scale;
        float corner;  // the top-left piece's size
    } cases[] = {
        {{0, 0, 400, 400}, 1.0f, 22.0f},
        {{0, 0, 400, 400}, 0.5f, 11.0f},
        {{0, 0, 30, 400}, 1.0f, 15.0f},
        {{0, 0, 400, 400}, std::numeric_limits<float>::quiet_NaN(), 22.0f},
        {{0, 0, 400, 400}, -2.0f, 22.0f},
    };
    for (const Case& c : cases) {
        test::RecordingRenderer r;
        DrawPanel(r, c.box, {kBlue}, c.scale, 1.0f);
        ASSERT_FALSE(r.pictures.empty()) << c.scale;
        EXPECT_FLOAT_EQ(r.pictures[0].rect.width, c.corner) << c.scale;
        EXPECT_FLOAT_EQ(r.pictures[0].rect.height, c.corner) << c.scale;
    }
    // Too small to round, or nothing to draw.
    test::RecordingRenderer tiny;
    DrawPanel(tiny, {0, 0, 1.5f, 40}, {kBlue}, 1.0f, 1.0f);
    EXPECT_TRUE(tiny.pictures.empty());
    ASSERT_EQ(tiny.fills.size(), 1U);
    test::RecordingRenderer none;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    DrawPanel(none, {0, 0, nan, 40}, {kBlue}, 1.0f, 1.0f);
    DrawPanel(none, {0, 0, 40, 40}, {kBlue}, 1.0f, 0.0f);
    DrawPanel(none, {0, 0, 80, 80}, {kBlue, kGold, nan}, 1.0f, 1.0f);
    EXPECT_EQ(none.fills.size(), 1U);  // the last one, without a rim: its middle
    EXPECT_EQ(none.pictures.size(), 8U);
}

}  // namespace
}  // namespace fd
