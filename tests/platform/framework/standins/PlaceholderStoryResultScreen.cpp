/*
 * Lays out a result screen titled by its caller and handles the way back to the main menu. Build
 * puts the behaviour on the root before the buttons, because their listeners keep a reference to
 * it.
 */
#include "platform/framework/standins/PlaceholderStoryResultScreen.h"

#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/standins/ScreenLayout.h"

namespace fd {

void PlaceholderStoryResultScreen::Build(Framework& framework, Engine& engine,
                                         const std::string& name, const std::string& title) {
    GameObject& root = ScreenLayout::Root(engine, name);
    auto& screen = root.AddBehaviour<PlaceholderStoryResultScreen>(framework);
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, title);
    // Read once while building, so the label does not follow a later change of fighter; no fighter
    // gives an empty label.
    const FighterDefinition* player = framework.rosters().GetPlayerCharacter(1);
    ScreenLayout::AddLabel(root, "characterName", player != nullptr ? player->characterName : "",
                           {540.0f, 1620.0f}, {1000.0f, 90.0f}, 56.0f);
    ScreenLayout::AddButton(root, "OnNext", "Next", {540.0f, 600.0f}, {480.0f, 160.0f},
                            [&screen] { screen.OnNext(); });
    ScreenLayout::AddButton(root, "GoToMainMenu", "Main menu", ScreenLayout::kBackCentre,
                            ScreenLayout::kBackSize, [&screen] { screen.GoToMainMenu(); });
}

void PlaceholderStoryResultScreen::GoToMainMenu() {
    // Cleared before Show, so code run by the switch already finds no mode set.
    framework().gameMode = GameMode::None;
    framework().screenFlow().Show(ScreenRole::MainMenu);
}

}  // namespace fd
