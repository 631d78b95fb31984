/*
 * A screen is visible only while it is both current and active.
 */
#include "platform/framework/FrameworkScreen.h"

#include "platform/framework/Framework.h"

namespace fd {

bool FrameworkScreen::IsVisible() const {
    return framework_.screenFlow().currentScreen() == this && IsActive();
}

}  // namespace fd
