/*
 * Draws a vertical strip of credit pages, with a SwipeControl holding the position. Awake fits the
 * swipe control to the page size and count, then calls its Setup. Each OnGUI pass gives it the
 * transform and the clock's target page, and reads back smoothValue, which the swipe control moves
 * in its own Update. The distance between that position and the target sets both where the pages
 * lie and how opaque they are.
 */
#include "widgets/CreditsDisplay.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "widgets/ScreenSize.h"

namespace fd {

namespace {

// t wrapped into 0 .. length; a length that is not positive wraps everything to 0.
float Repeat(float t, float length) {
    // Written as a negation so that a NaN length also ends here.
    if (!(length > 0.0f)) return 0.0f;
    return Mathf::Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

}  // namespace

void CreditsDisplay::Awake() {
    if (!swipeCtrl) swipeCtrl = SwipeControl::On(gameObject());
    // The centre is added to the configured position, which therefore acts as an offset from the
    // middle of the screen.
    if (centerMatrixOnScreen) {
        const Vec2 centre = ScreenCentre(ScreenPixelWidth(), ScreenPixelHeight());
        matrixPosition.x += centre.x;
        matrixPosition.y += centre.y;
    }
    if (!Usable()) return;
    const Texture* size = PageSize();
    const float w = size != nullptr ? static_cast<float>(size->width()) : 0.0f;
    const float h = size != nullptr ? static_cast<float>(size->height()) : 0.0f;
    // A rectangle set beforehand is kept. Otherwise the page is centred on the origin: an 800 by
    // 1000 picture gives x -400 and y -500.
    if (myRect == Rect{}) myRect = {-w * 0.5f, -h * 0.5f, w, h};
    SwipeControl& swipe = *swipeCtrl.Get();
    swipe.partWidth = w;
    swipe.maxValue = static_cast<std::int32_t>(img.size()) - 1;
    swipe.mouseRect = myRect;
    // Setup reads partWidth and mouseRect, so both are filled in above first.
    swipe.Setup();
}

// Reads the second entry without a size check, so call it only after Usable has returned true.
const Texture* CreditsDisplay::PageSize() const {
    if (img[1] != nullptr) return img[1].get();
    // The pages share one size: without the second picture, the first one there gives it.
    for (std::size_t i = 0; i < img.size(); ++i) {
        if (img[i] == nullptr) continue;
        Log::Warning("CreditsDisplay on " + gameObject().Path() +
                     ": the second page has no picture; the pages take the size of page " +
                     std::to_string(i + 1));
        return img[i].get();
    }
    Log::Warning("CreditsDisplay on " + gameObject().Path() + ": no page has a picture");
    return nullptr;
}

bool CreditsDisplay::Usable() {
    if (swipeCtrl && img.size() >= 2) return true;
    if (!warned_) {
        warned_ = true;
        Log::Warning(
            "CreditsDisplay on " + gameObject().Path() +
            (swipeCtrl ? ": needs at least two pages" : ": no SwipeControl to scroll with") +
            "; nothing is drawn");
    }
    return false;
}

Vec2 CreditsDisplay::ScreenCentre(int width, int height) {
    return {Mathf::RoundHalfToEven(static_cast<float>(width) * 0.5f),
            Mathf::RoundHalfToEven(static_cast<float>(height) * 0.5f)};
}

std::int32_t CreditsDisplay::ClockPage(float realtime, std::int32_t maxValue) {
    // Widened to 64 bits because maxValue + 2 would overflow near the int32 limit.
    const auto length = static_cast<float>(static_cast<std::int64_t>(maxValue) + 2);
    // With four pages maxValue is 3 and the length 5, a cycle of 12.5 s. At 5 s the clock stands
    // at 2.0, giving page 1; at 12 s it stands at 4.8, which rounds to 5 and gives 4, the empty
    // step after the last page.
    return Mathf::RoundToInt(Repeat(realtime * kPagesPerSecond, length)) - 1;
}

void CreditsDisplay::OnGUI(Gui& gui) {
    if (!Usable()) return;
    SwipeControl& swipe = *swipeCtrl.Get();

    quat_ = Quaternion::Euler(0.0f, 0.0f, matrixAngle);
    gui.matrix = Matrix4x4::TRS(matrixPosition, quat_, {1.0f, 1.0f, 1.0f});
    // The swipe control maps pointers through the same transform, so drags line up with the pages
    // as drawn.
    swipe.matrix = gui.matrix;

    const auto realtime = static_cast<float>(engine().time().realtimeSinceStartup());
    // Overwritten on each pass, so a page chosen by a release or an edge click lasts only until
    // here.
    swipe.currentValue = ClockPage(realtime, swipe.maxValue);
    const std::int32_t page = swipe.currentValue;
    if (page < 0) return;
    // The target may be one past the last page, which then fades out as the previous neighbour.
    // With maxValue 3 drawing stops once the position passes 3.9.
    if (static_cast<double>(swipe.smoothValue) > static_cast<double>(swipe.maxValue) + 0.9) return;

    // For page 2 at position 1.75 the offset is -0.25: page 2 lies a quarter of its height low at
    // alpha 0.75, and page 1, one height above it, has alpha 0.25.
    const float offset = swipe.smoothValue - static_cast<float>(page);
    const float y = myRect.y - offset * myRect.height;
    const auto count = static_cast<std::int64_t>(img.size());
    auto present = [&](std::int64_t i) {
        return i >= 0 && i < count && img[static_cast<std::size_t>(i)] != nullptr;
    };
    auto draw = [&](std::int64_t i, float top) {
        gui.DrawTexture({myRect.x, top, myRect.width, myRect.height},
                        *img[static_cast<std::size_t>(i)]);
    };

    if (present(page)) {
        gui.color = {1.0f, 1.0f, 1.0f, 1.0f - std::abs(offset)};
        draw(page, y);
    }
    // The neighbours get opposite alphas, so at most one of them is drawn: the previous page while
    // the strip is short of the target, the next one when it is past it.
    gui.color = {1.0f, 1.0f, 1.0f, -offset};
    if (present(page - 1) && gui.color.a > 0.0f) draw(page - 1, y - myRect.height);
    gui.color = {1.0f, 1.0f, 1.0f, offset};
    if (present(page + 1) && gui.color.a > 0.0f) draw(page + 1, y + myRect.height);
    gui.color = {1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace fd
