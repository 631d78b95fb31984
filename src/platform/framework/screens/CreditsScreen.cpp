#include "platform/framework/screens/CreditsScreen.h"

#include "platform/framework/Framework.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd {

void CreditsScreen::Build(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.credits);
    auto& screen = root.AddBehaviour<CreditsScreen>();
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Credits");
    ScreenLayout::AddImage(root, "CreditsContent", {540.0f, 1000.0f}, {1000.0f, 1400.0f},
                           ScreenLayout::kPanelColor);
    ScreenLayout::AddButton(root, "OnBack", "Back", ScreenLayout::kBackCentre,
                            ScreenLayout::kBackSize, [&screen] { screen.OnBack(); });
}

void CreditsScreen::OnBack() {
    framework().ShowMainMenuScreen();
}

}  // namespace fd
