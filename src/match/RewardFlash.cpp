/*
 * Pulses one object's scale and, if it has a Label, its colour. Play records the resting values
 * and restarts the clock, Update turns elapsed time into a strength, and Apply computes the look
 * from the resting values. Reaching the end and being disabled both restore them.
 */
#include "match/RewardFlash.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Ui.h"

namespace fd {

namespace {
Color Mix(Color a, Color b, float t) {
    return {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t),
            Mathf::Lerp(a.a, b.a, t)};
}
}  // namespace

void RewardFlash::Play() {
    // A replay during a flash keeps the first resting values; reading them again would make the
    // swollen, tinted look permanent.
    if (!playing_) {
        baseScale_ = gameObject().transform.localScale;
        if (const Label* label = gameObject().GetBehaviour<Label>()) baseColor_ = label->color;
    }
    playing_ = true;
    elapsed_ = 0.0f;
}

void RewardFlash::Update() {
    if (!playing_) return;
    elapsed_ += static_cast<float>(engine().time().unscaledDeltaTime());
    // Strength peaks a quarter of the way through, 0.225 s of the default 0.9. At t = 0.5 it is 1
    // - 0.25 / 0.75, about 0.67, so a swell of 0.35 gives a scale near 1.23. A duration of zero or
    // less finishes on the first update.
    const float t = duration > 0.0f ? Mathf::Clamp01(elapsed_ / duration) : 1.0f;
    // Up quickly, down gently.
    const float strength = t < 0.25f ? t / 0.25f : 1.0f - (t - 0.25f) / 0.75f;
    Apply(strength);
    if (t >= 1.0f) {
        Apply(0.0f);
        playing_ = false;
    }
}

void RewardFlash::OnDisable() {
    if (!playing_) return;
    Apply(0.0f);
    playing_ = false;
}

void RewardFlash::Apply(float strength) {
    const float s = 1.0f + swell * strength;
    gameObject().transform.localScale = {baseScale_.x * s, baseScale_.y * s, baseScale_.z};
    // The colour is rewritten on each update, so a colour set from elsewhere during a flash is
    // lost.
    if (Label* label = gameObject().GetBehaviour<Label>())
        label->color = Mix(baseColor_, tint, strength);
}

}  // namespace fd
