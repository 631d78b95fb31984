/*
 * Runs a count from one figure to another on the widget beside it. Play and PlayBar record the
 * endpoints and draw the starting figure at once, Update adds unscaled frame time to elapsed_, and
 * Show draws the eased position on the object's Label or Slider, as bar_ decides. Stop ends the
 * run and hands drawing back to the widget, also when there is nothing to count.
 */
#include "platform/engine/CountUp.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Ui.h"

namespace fd {

// Cubic ease-out: halfway through, left is 0.5, so 1 - 0.125 = 0.875 of the way is already
// covered.
float CountUp::Progress(float t) {
    const float left = 1.0f - Mathf::Clamp01(t);
    return 1.0f - left * left * left;
}

// From 100 to 110 at p = 0.99 the step 9.9 is cut to 9, giving 109. A NaN p gives `to`.
std::int64_t CountUp::FigureAt(std::int32_t from, std::int32_t to, float p) {
    if (from == to || !(p < 1.0f)) return to;
    if (!(p > 0.0f)) return from;
    const std::int64_t a = from, b = to;
    // Towards `from`, so the figure drawn before the end is never the final one.
    const double step = std::trunc(static_cast<double>(b - a) * static_cast<double>(p));
    const std::int64_t figure = a + static_cast<std::int64_t>(step);
    return figure == b ? (b > a ? b - 1 : b + 1) : figure;
}

void CountUp::Play(std::int32_t from, std::int32_t to, float delay) {
    bar_ = false;
    from_ = from;
    to_ = to;
    // A delay is negative elapsed time; Update clamps it to progress 0 until it has passed.
    elapsed_ = delay > 0.0f ? -delay : 0.0f;
    playing_ = from != to;
    if (playing_) {
        Show(0.0f);
    } else {
        Stop();
    }
}

void CountUp::PlayBar(float from, float to, int laps) {
    bar_ = true;
    barFrom_ = Mathf::Clamp01(from);
    // From 0.8 to 0.3 with one lap: 1 + 0.3 - 0.8 = 0.5 of a bar.
    barTravel_ = static_cast<float>(laps < 0 ? 0 : laps) + Mathf::Clamp01(to) - barFrom_;
    elapsed_ = 0.0f;
    playing_ = std::isfinite(barTravel_) && barTravel_ != 0.0f;
    if (playing_) {
        Show(0.0f);
    } else {
        Stop();
    }
}

void CountUp::Update() {
    if (!playing_) return;
    elapsed_ += static_cast<float>(engine().time().unscaledDeltaTime());
    const float t = duration > 0.0f ? elapsed_ / duration : 1.0f;
    if (t >= 1.0f) {
        Stop();
        return;
    }
    Show(Progress(std::max(t, 0.0f)));
}

void CountUp::Show(float p) {
    if (bar_) {
        if (Slider* s = gameObject().GetBehaviour<Slider>()) {
            const float at = barFrom_ + barTravel_ * p;
            // Past a full bar it starts again from empty; a bar that is full stays full.
            const float lap = std::floor(at);
            // 1.25 draws a quarter, exactly 2 a full bar, 0 an empty one.
            s->DrawInstead(at - lap == 0.0f && at > 0.0f ? 1.0f : at - lap);
        }
        return;
    }
    if (Label* l = gameObject().GetBehaviour<Label>()) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, FigureAt(from_, to_, p)).ptr;
        l->DrawInstead(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
}

void CountUp::Stop() {
    playing_ = false;
    if (Label* l = gameObject().GetBehaviour<Label>()) l->DrawOwnText();
    if (Slider* s = gameObject().GetBehaviour<Slider>()) s->DrawOwnValue();
}

}  // namespace fd
