#include "platform/framework/screens/NetworkGameScreen.h"

#include "platform/framework/Framework.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd {

void NetworkGameScreen::Build(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.networkGame);
    auto& screen = root.AddBehaviour<NetworkGameScreen>();
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Network game");
    ScreenLayout::AddLabel(root, "networkMessage", "Network play is not available.",
                           {540.0f, 1100.0f}, {1000.0f, 80.0f});
    ScreenLayout::AddButton(root, "OnBack", "Back", ScreenLayout::kBackCentre,
                            ScreenLayout::kBackSize, [&screen] { screen.OnBack(); });
}

void NetworkGameScreen::OnBack() {
    framework().gameMode = GameMode::None;
    framework().ShowVersusModeScreen();
}

}  // namespace fd
