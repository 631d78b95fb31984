/*
 * Builds a bare store scene whose one button calls back into the behaviour on its root, which asks
 * the framework for the main menu.
 */
#include "standins/PlaceholderStoreScreen.h"

#include "platform/framework/Framework.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd {

void PlaceholderStoreScreen::Build(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.store);
    // Added before the button, whose handler holds a reference to it.
    auto& screen = root.AddBehaviour<PlaceholderStoreScreen>();
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Store");
    ScreenLayout::AddButton(root, "GoToMainMenu", "Main menu", ScreenLayout::kBackCentre,
                            ScreenLayout::kBackSize, [&screen] { screen.GoToMainMenu(); });
}

void PlaceholderStoreScreen::GoToMainMenu() {
    framework().ShowMainMenuScreen();
}

}  // namespace fd
