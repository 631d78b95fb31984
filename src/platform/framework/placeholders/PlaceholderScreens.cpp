/*
 * Gives the framework a builder for each of five screen names; a builder makes its placeholder
 * when it is called with an engine, not at registration.
 */
#include "platform/framework/placeholders/PlaceholderScreens.h"

#include "platform/framework/Framework.h"
#include "platform/framework/placeholders/PlaceholderStoreScreen.h"
#include "platform/framework/placeholders/PlaceholderStoryLoadingScreen.h"
#include "platform/framework/placeholders/PlaceholderStoryResultScreen.h"
#include "platform/framework/placeholders/PlaceholderVersusSelectionScreen.h"

namespace fd {

void RegisterPlaceholderScreens(Framework& framework) {
    // The builders keep this pointer, so the framework must outlive them.
    Framework* f = &framework;
    const ScreenNames& n = framework.screens;
    framework.RegisterScreen(n.store, [f](Engine& e) { PlaceholderStoreScreen::Build(*f, e); });
    framework.RegisterScreen(n.versusModeSelection,
                             [f](Engine& e) { PlaceholderVersusSelectionScreen::Build(*f, e); });
    framework.RegisterScreen(n.storyModeLoading,
                             [f](Engine& e) { PlaceholderStoryLoadingScreen::Build(*f, e); });
    // One class builds both result screens, so each builder carries its own copy of the screen
    // name and passes its own title.
    framework.RegisterScreen(n.victory, [f, name = n.victory](Engine& e) {
        PlaceholderStoryResultScreen::Build(*f, e, name, "Victory");
    });
    framework.RegisterScreen(n.congratulations, [f, name = n.congratulations](Engine& e) {
        PlaceholderStoryResultScreen::Build(*f, e, name, "Story complete");
    });
}

}  // namespace fd
