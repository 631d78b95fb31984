/*
 * Turns a swipe control's page target into one-shot calls of named operations. Awake gives the
 * control three pages and parks it on the middle one; each Update looks for a target that has left
 * that page, puts it back and passes the matching call to Run. The control's `currentValue` is the
 * only signal between the two behaviours, so resetting it is what keeps one swipe from running
 * again on the next frame.
 */
#include "widgets/SwipePager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/scene/BehaviourCatalog.h"
#include "platform/scene/SceneLibrary.h"
#include "widgets/ScreenSize.h"

namespace fd {

namespace {
constexpr std::int32_t kMiddle = 1;
}  // namespace

SwipePager::SwipePager(const SceneContext& context)
    : catalog_(context.scenes != nullptr ? &context.scenes->catalog() : nullptr) {}

bool SwipePager::SplitCall(const std::string& call, std::string& type, std::string& operation) {
    const auto dot = call.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) return false;
    type = call.substr(0, dot);
    operation = call.substr(dot + 1);
    // "A.B.C" splits at its first dot and is refused here for the second, after both outputs have
    // been written, so a caller must test the result before using them.
    return operation.find('.') == std::string::npos;
}

void SwipePager::Awake() {
    if (!swipeCtrl) swipeCtrl = SwipeControl::On(gameObject());
    SwipeControl* swipe = swipeCtrl.Get();
    if (swipe == nullptr) {
        Log::Warning("SwipePager on " + gameObject().Path() + ": no SwipeControl to page with");
        return;
    }
    if (swipe->mouseRect == Rect{}) {
        // The object's rectangle is in canvas units with y up; the swipe control's area is
        // in GUI units with y down.
        const Rect r = gameObject().WorldRect();
        // On a screen 960 high, a rectangle with y 100 and height 200 has its top at 300, which
        // becomes y 660 from the top.
        swipe->mouseRect = {r.x, static_cast<float>(ScreenPixelHeight()) - (r.y + r.height),
                            r.width, r.height};
    }
    // Setup derives its start position from these fields, so they are set before it runs.
    swipe->maxValue = 2 * kMiddle;
    swipe->startValue = kMiddle;
    swipe->currentValue = kMiddle;
    swipe->Setup();
}

void SwipePager::Update() {
    SwipeControl* swipe = swipeCtrl.Get();
    if (swipe == nullptr || swipe->currentValue == kMiddle) return;
    const bool next = swipe->currentValue > kMiddle;
    // Back to the middle page, keeping the position where it was relative to it.
    swipe->smoothValue += next ? -1.0f : 1.0f;
    // If the target became 2 while 1.6 was shown, 0.6 is shown now and the glide goes on to 1
    // without a jump.
    swipe->currentValue = kMiddle;
    Run(next ? onNext : onPrevious);
}

void SwipePager::Run(const std::string& call) {
    std::string type;
    std::string operation;
    if (catalog_ == nullptr || !SplitCall(call, type, operation)) return;
    // The nearest object that carries the type wins, beginning with the pager's own, and the
    // search ends there.
    for (GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
        if (Behaviour* b = catalog_->FindOn(*o, type)) {
            engine().Guard("SwipePager " + call, this, [&] { catalog_->Call(*b, operation); });
            return;
        }
    }
    Log::Warning("SwipePager on " + gameObject().Path() + ": no " + type +
                 " here or above to run " + call);
}

}  // namespace fd
