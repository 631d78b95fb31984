#include "menu/RewardCelebration.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/engine/CountUp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Sparkles.h"
#include "platform/engine/WalletIcon.h"

namespace fd {

namespace {

constexpr float kBoltStagger = 0.08f;
// Every bolt flies this long; the last one sets off last and arrives at kArrival.
constexpr float kFlight =
    RewardCelebration::kArrival - kBoltStagger * (RewardCelebration::kBolts - 1);
constexpr float kWordsRise = 150.0f;
constexpr Color kWordsColour{0.89f, 0.97f, 1.0f, 1.0f};
constexpr Color kSparkleColour{0.75f, 0.95f, 1.0f, 1.0f};

Vec2 Centre(const GameObject& o) {
    const Rect r = o.WorldRect();
    return {r.x + r.width * 0.5f, kCanvasHeight - (r.y + r.height * 0.5f)};
}

}  // namespace

Vec2 RewardCelebration::BoltAt(int i, float t, Vec2 from, Vec2 to, bool& shown) {
    const float s = (t - kBoltStagger * static_cast<float>(i)) / kFlight;
    shown = s >= 0.0f && s < 1.0f;
    const float e = Mathf::Clamp01(s);
    const float k = e * e * (3.0f - 2.0f * e);
    // A quadratic arc bowing out to one side or the other, and upwards.
    const Vec2 mid{(from.x + to.x) * 0.5f + 220.0f * static_cast<float>(i - 1),
                   std::min(from.y, to.y) - 120.0f};
    const float u = 1.0f - k;
    return {u * u * from.x + 2.0f * u * k * mid.x + k * k * to.x,
            u * u * from.y + 2.0f * u * k * mid.y + k * k * to.y};
}

void RewardCelebration::Play(std::int32_t amount, std::int32_t before, std::int32_t after,
                             Vec2 from) {
    char* out = words_;
    *out++ = '+';
    out = std::to_chars(out, words_ + sizeof words_ - 8, amount).ptr;
    constexpr std::string_view kUnit = " energy";
    std::memcpy(out, kUnit.data(), kUnit.size());
    out[kUnit.size()] = '\0';
    from_ = from;
    to_ = from;
    if (const Label* l = energy.Get()) {
        to_ = Centre(l->gameObject());
        if (auto* count = l->gameObject().GetBehaviour<CountUp>())
            count->Play(before, after, kArrival);
    }
    Begin();
}

void RewardCelebration::OnGUI(Gui& gui) {
    Renderer* renderer = gui.renderer();
    if (!playing() || renderer == nullptr) return;
    const float t = elapsed();
    // The burst on the day that was claimed.
    const float burst = Mathf::Clamp01(t / 0.6f);
    DrawSparkleBurst(*renderer, from_, 260.0f, burst, 12, 72.0f,
                     {kSparkleColour.r, kSparkleColour.g, kSparkleColour.b, 1.0f - burst});
    // The words rise from it and fade.
    const float rise = Mathf::Clamp01(t / kSeconds);
    const float wordsAlpha =
        std::min(Mathf::Clamp01(t / 0.1f), Mathf::Clamp01((kSeconds - 0.1f - t) / 0.4f));
    if (wordsAlpha > 0.0f) {
        const float y = from_.y - 150.0f - kWordsRise * (1.0f - (1.0f - rise) * (1.0f - rise));
        // Kept whole on the screen above a day at either end of the panel.
        const float x = std::clamp(from_.x, 320.0f, kCanvasWidth - 320.0f);
        renderer->DrawText(words_, {x - 300.0f, y - 40.0f, 600.0f, 80.0f}, 60.0f,
                           {kWordsColour.r, kWordsColour.g, kWordsColour.b, wordsAlpha},
                           TextAlign::Center, FontStyle::Bold);
    }
    // The bolts on their way to the figure.
    const Texture& bolt = WalletIcon::Bolt();
    for (int i = 0; i < kBolts; ++i) {
        bool shown = false;
        const Vec2 at = BoltAt(i, t, from_, to_, shown);
        if (!shown) continue;
        const float side = 96.0f;
        renderer->DrawTexture(bolt, {at.x - side * 0.5f, at.y - side * 0.5f, side, side},
                              {1, 1, 1, 1}, Matrix4x4::Identity());
    }
    // And a smaller burst where they land.
    if (t >= kArrival) {
        const float land = Mathf::Clamp01((t - kArrival) / (kSeconds - kArrival));
        DrawSparkleBurst(*renderer, to_, 140.0f, land, 8, 44.0f,
                         {kSparkleColour.r, kSparkleColour.g, kSparkleColour.b, 1.0f - land});
    }
}

}  // namespace fd
