/*
 * Stops the music, plays the loss sound and names the winner when shown, then hands control to the
 * story for a retry or to the screen flow for the main menu.
 */
#include "platform/framework/screens/GameOverScreen.h"

#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void GameOverScreen::Register(BehaviourCatalog& catalog) {
    catalog.Add<GameOverScreen>("GameOverScreen")
        .Setting("gameOverMessage", &GameOverScreen::gameOverMessage)
        .Required()
        .Operation("OnRetry", &GameOverScreen::OnRetry)
        .Operation("GoToMainMenu", &GameOverScreen::GoToMainMenu);
}

void GameOverScreen::OnShow() {
    FrameworkScreen::OnShow();
    // The fight's loop stops; the loss has a sound of its own.
    framework().audio().StopMusic();
    framework().audio().PlaySound("game_over");
    // The opponent is player 2; without a fighter there the message names nobody.
    const FighterDefinition* rival = framework().rosters().GetPlayerCharacter(2);
    gameOverMessage->text = rival != nullptr ? "You lost to " + rival->characterName : "You lost";
}

void GameOverScreen::OnRetry() {
    framework().story().Retry();
}

void GameOverScreen::GoToMainMenu() {
    // The mode is cleared before the change of screen, so the main menu opens with none chosen.
    framework().gameMode = GameMode::None;
    framework().screenFlow().Show(ScreenRole::MainMenu);
}

}  // namespace fd
