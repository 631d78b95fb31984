/*
 * Fills in the cards, names and stage when shown, then waits for the delay or the player,
 * whichever comes first, to start the fight.
 */
#include "platform/framework/screens/LoadingBattleScreen.h"

#include "platform/framework/Framework.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void LoadingBattleScreen::Register(BehaviourCatalog& catalog) {
    using S = LoadingBattleScreen;
    catalog.Add<S>("LoadingBattleScreen", "PlayerCardsScreen")
        .Setting("delayBeforeFight", &S::delayBeforeFight)
        .Operation("OnContinue", &S::OnContinue);
}

void LoadingBattleScreen::OnShow() {
    FrameworkScreen::OnShow();
    ShowCards();
    ShowNames();
    ShowStage(framework().selectedStage);
    StartRoutine(StartAfterDelay());
}

void LoadingBattleScreen::OnContinue() {
    // The routine still calls this after a player's early continue; the flag keeps the fight from
    // starting twice.
    if (closing_) return;
    closing_ = true;
    framework().StartFight();
}

Routine LoadingBattleScreen::StartAfterDelay() {
    co_await WaitForSeconds(delayBeforeFight);
    OnContinue();
}

}  // namespace fd
