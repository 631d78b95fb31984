/*
 * Draws a timed level-up banner from nothing but the elapsed time. Play formats the level text and
 * starts the effect; each OnGUI pass then derives width and opacity from two pure functions of
 * time and draws sparkles, ribbon and words in that order, back to front. The ribbon texture is
 * painted on first use and shared from then on.
 */
#include "match/LevelUpBanner.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Sparkles.h"
#include "platform/render/Painter.h"

namespace fd {

namespace {

constexpr float kWidth = 960.0f;
constexpr float kHeight = 190.0f;
constexpr float kOpenSeconds = 0.3f;
constexpr float kFadeInSeconds = 0.1f;
constexpr float kFadeOutSeconds = 0.5f;
constexpr Color kInk{0.23f, 0.12f, 0.0f, 1.0f};

// The ribbon: a gold band with a light top and a shaded foot, over two darker tails with a
// notch at their ends.
const Texture& Ribbon() {
    // A function-local static: the painting runs once, on the first call, and later frames reuse
    // the texture.
    static const TexturePtr ribbon = [] {
        constexpr auto w = static_cast<int>(kWidth), h = static_cast<int>(kHeight);
        constexpr float fw = kWidth;
        Painter p(w, h);
        const Color tail{0.72f, 0.45f, 0.05f, 1.0f};
        // Each tail is a rectangle from y 36 to 176 whose outer edge is pulled in by 52 at
        // mid-height, y 106, which makes the notch.
        const Vec2 left[] = {{0, 36}, {180, 36}, {180, 176}, {0, 176}, {52, 106}};
        const Vec2 right[] = {{fw, 36}, {fw - 180, 36}, {fw - 180, 176}, {fw, 176}, {fw - 52, 106}};
        p.FillPolygon(left, tail);
        p.FillPolygon(right, tail);
        p.FillRoundRect({68, 8, fw - 136, 156}, 28, {0.55f, 0.33f, 0.02f, 1.0f});
        p.SetAtop(true);
        // The gradient covers y 12 to 160 of a dark band that reaches from 8 to 164, so a rim of 4
        // pixels stays visible above and below it.
        p.VerticalGradient({68, 12, fw - 136, 148}, {1.0f, 0.9f, 0.5f, 1.0f},
                           {0.93f, 0.66f, 0.13f, 1.0f});
        p.FillRect({68, 12, fw - 136, 12}, {1, 1, 1, 0.45f});
        p.FillRect({68, 144, fw - 136, 20}, {0.55f, 0.33f, 0.02f, 0.5f});
        p.SetAtop(false);
        return p.ToTexture("level-up ribbon");
    }();
    return *ribbon;
}

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

}  // namespace

// Starts at 0, overshoots and ends at 1. At 0.15 s x is -0.5 and the result 1 - 0.3375 + 0.425 =
// 1.0875, a ribbon about 1044 wide instead of 960, so callers must accept values above 1. The
// negated test also sends NaN to 0.
float LevelUpBanner::Openness(float t) {
    if (!(t > 0.0f)) return 0.0f;
    if (t >= kOpenSeconds) return 1.0f;
    // Springs a little past open, then settles.
    const float x = t / kOpenSeconds - 1.0f;
    constexpr float kBack = 1.7f;
    return std::max(0.0f, 1.0f + (kBack + 1.0f) * x * x * x + kBack * x * x);
}

// The smaller of the two ramps wins. Shown for 2.2 s, the banner is opaque from 0.1 s to 1.7 s and
// at half strength at 1.95 s. A duration shorter than both ramps together never reaches full: with
// 0.3 s the peak is 0.5, at 0.05 s.
float LevelUpBanner::Opacity(float t, float shownFor) {
    if (!(t > 0.0f) || t >= shownFor) return 0.0f;
    const float in = Mathf::Clamp01(t / kFadeInSeconds);
    const float out = Mathf::Clamp01((shownFor - t) / kFadeOutSeconds);
    return std::min(in, out);
}

void LevelUpBanner::Play(std::int32_t newLevel) {
    constexpr std::string_view kWord = "Level ";
    std::memcpy(level_, kWord.data(), kWord.size());
    // std::to_chars writes no terminator, so one byte is held back for it. The longest int32 takes
    // 11 characters; with the 6 of the word and the terminator that is 18 of the 24 bytes.
    const auto end = std::to_chars(level_ + kWord.size(), level_ + sizeof level_ - 1, newLevel).ptr;
    *end = '\0';
    Begin();
}

void LevelUpBanner::OnGUI(Gui& gui) {
    Renderer* renderer = gui.renderer();
    if (!playing() || renderer == nullptr) return;
    const float t = elapsed();
    // The small offset keeps the first frame alive: at exactly 0 both functions return 0 and
    // nothing would be drawn.
    const float alpha = Opacity(t + 1e-4f, duration);
    const float open = Openness(t + 1e-4f);
    if (!(alpha > 0.0f)) return;
    const Vec2 centre{kCanvasWidth * 0.5f, centreY};
    // A glow of sparkles bursting out behind the ribbon as it opens.
    DrawSparkleBurst(*renderer, centre, 430.0f, Mathf::Clamp01(t / 1.2f), 14, 64.0f,
                     {1.0f, 0.9f, 0.45f, alpha * (1.0f - Mathf::Clamp01(t / 1.2f))});
    // Only the width follows `open`, spreading from the centre; the height is full from the start.
    const float w = kWidth * open;
    renderer->DrawTexture(Ribbon(), {centre.x - w * 0.5f, centre.y - kHeight * 0.5f, w, kHeight},
                          {1, 1, 1, alpha}, Matrix4x4::Identity());
    // The words once the ribbon is about open.
    if (open < 0.85f) return;
    // The text is drawn at a fixed size, not scaled with the ribbon, which is why it waits until
    // there is enough ribbon behind it.
    renderer->DrawText("Level up!", {centre.x - 400.0f, centre.y - 88.0f, 800.0f, 100.0f}, 78.0f,
                       WithAlpha(kInk, alpha), TextAlign::Center, FontStyle::Bold);
    renderer->DrawText(level_, {centre.x - 300.0f, centre.y + 4.0f, 600.0f, 52.0f}, 42.0f,
                       WithAlpha(kInk, alpha), TextAlign::Center, FontStyle::Bold);
}

}  // namespace fd
