#include "platform/framework/screens/GameOverScreen.h"

#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd {

void GameOverScreen::Build(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.gameOver);
    auto& screen = root.AddBehaviour<GameOverScreen>();
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Game over");
    screen.message_ =
        &ScreenLayout::AddLabel(root, "gameOverMessage", "", {540.0f, 1300.0f}, {1000.0f, 80.0f});
    ScreenLayout::AddButton(root, "OnRetry", "Retry", {540.0f, 900.0f}, {560.0f, 160.0f},
                            [&screen] { screen.OnRetry(); });
    ScreenLayout::AddButton(root, "GoToMainMenu", "Main menu", {540.0f, 700.0f}, {560.0f, 160.0f},
                            [&screen] { screen.GoToMainMenu(); });
}

void GameOverScreen::OnShow() {
    FrameworkScreen::OnShow();
    const FighterDefinition* rival = framework().GetPlayerCharacter(2);
    message_->text = rival != nullptr ? "You lost to " + rival->characterName : "You lost";
}

void GameOverScreen::OnRetry() {
    framework().RetryStoryFight();
}

void GameOverScreen::GoToMainMenu() {
    framework().gameMode = GameMode::None;
    framework().ShowMainMenuScreen();
}

}  // namespace fd
