#include "widgets/GallerySlide.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"

namespace fd {

namespace {
constexpr float kMiddlePage = 1.0f;
// Closer to the middle page than this, the swipe counts as at rest.
constexpr float kAtRest = 0.01f;
}  // namespace

float GallerySlide::SwipeOffset(float smoothValue, float partWidth) {
    const float off = -(smoothValue - kMiddlePage) * partWidth;
    return std::isfinite(off) ? off : 0.0f;
}

void GallerySlide::Awake() {
    if (!swipeCtrl) swipeCtrl = SwipeControl::On(gameObject());
}

const GameObject* GallerySlide::ShownCard() const {
    const GameObject* g = gallery.Get();
    if (g == nullptr) return nullptr;
    for (const GameObject* c : g->children()) {
        if (c->activeSelf()) return c;
    }
    return nullptr;
}

void GallerySlide::Update() {
    GameObject* g = gallery.Get();
    if (g == nullptr) return;
    const SwipeControl* swipe = swipeCtrl.Get();
    const float swipeOffset =
        swipe != nullptr ? SwipeOffset(swipe->smoothValue, swipe->partWidth) : 0.0f;
    // A page turned by the swipe (held now or a frame ago, or still gliding) or by a button.
    const bool touched = swipe != nullptr && swipe->touched();
    const bool swiping =
        touched || wasTouched_ ||
        (swipe != nullptr && std::fabs(swipe->smoothValue - kMiddlePage) > kAtRest);
    wasTouched_ = touched;

    const GameObject* now = ShownCard();
    if (now != shown_ && shown_ != nullptr && now != nullptr) {
        // A later card comes in from the right, an earlier one from the left (the last card
        // and the first are neighbours). After a swipe the pager keeps the drag's position
        // relative to the new card one page width along; the rest of the strip's spacing
        // is made up here.
        const auto& cards = g->children();
        std::size_t from = 0, to = 0;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            if (cards[i] == shown_) from = i;
            if (cards[i] == now) to = i;
        }
        const std::size_t n = cards.size();
        const bool later = to == (from + 1) % n || (to != (from + n - 1) % n && to > from);
        const float strip = spacing > 0.0f ? spacing : g->transform.size.x;
        const float distance =
            swiping ? std::max(0.0f, strip - (swipe != nullptr ? swipe->partWidth : 0.0f))
                    : buttonSlide;
        kickFrom_ = later ? distance : -distance;
        kickTime_ = 0.0f;
    }
    shown_ = now;

    float kick = 0.0f;
    if (kickTime_ < kEaseSeconds) {
        kickTime_ += static_cast<float>(engine().time().unscaledDeltaTime());
        const float left = 1.0f - Mathf::Clamp01(kickTime_ / kEaseSeconds);
        kick = kickFrom_ * left * left * left;
    }
    g->transform.drawOffset = {swipeOffset + kick, 0.0f};
}

void GallerySlide::OnDisable() {
    if (GameObject* g = gallery.Get()) g->transform.drawOffset = {};
    kickTime_ = kEaseSeconds;
}

}  // namespace fd
