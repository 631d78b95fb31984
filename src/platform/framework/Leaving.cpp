/*
 * Starts a screen's exit, either at once or after a delay, setting the caller's flag first so that
 * it already reads as leaving while the change is outstanding.
 */
#include "platform/framework/Leaving.h"

#include <utility>

#include "platform/framework/Framework.h"

namespace fd {

void LeaveFor(Framework& framework, bool& closing, ScreenRole role) {
    closing = true;
    framework.screenFlow().Show(role);
}

void LeaveAfter(Framework& framework, bool& closing, double seconds, ObjectRef owner,
                std::function<void()> change) {
    closing = true;
    framework.delayedActions().DelaySynchronizedAction(std::move(change), seconds, owner);
}

}  // namespace fd
