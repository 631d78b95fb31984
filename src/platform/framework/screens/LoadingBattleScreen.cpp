#include "platform/framework/screens/LoadingBattleScreen.h"

#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/FighterCardView.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd {

void LoadingBattleScreen::Build(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.loadingBattle);
    auto& screen = root.AddBehaviour<LoadingBattleScreen>();
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Get ready");
    for (int p = 0; p < 2; ++p) {
        const float x = p == 0 ? 270.0f : 810.0f;
        const std::string n = std::to_string(p + 1);
        screen.names_[p] = &ScreenLayout::AddLabel(root, "player" + n + "Name", "", {x, 1580.0f},
                                                   {500.0f, 80.0f}, 52.0f);
        screen.cards_[p] =
            &ScreenLayout::AddArea(root, "player" + n + "Cards", {x, 1200.0f}, {420.0f, 560.0f});
    }
    ScreenLayout::AddLabel(root, "versus", "VS", {540.0f, 1200.0f}, {100.0f, 100.0f}, 64.0f);
    screen.stage_ =
        &ScreenLayout::AddLabel(root, "stageName", "", {540.0f, 800.0f}, {1000.0f, 80.0f});
    ScreenLayout::AddButton(root, "OnContinue", "Fight!", {540.0f, 420.0f}, {480.0f, 160.0f},
                            [&screen] { screen.OnContinue(); });
}

void LoadingBattleScreen::OnShow() {
    FrameworkScreen::OnShow();
    Framework& f = framework();
    if (f.cardLoaders) {
        engine().Guard("card loaders", this, [&] { f.cardLoaders(*this, *cards_[0], *cards_[1]); });
    } else {
        for (int p = 0; p < 2; ++p) {
            if (const FighterDefinition* fighter = f.GetPlayerCharacter(p + 1)) {
                FighterCardView::Add(*cards_[p], *fighter, {0.0f, 0.0f});
            }
        }
    }
    for (int p = 0; p < 2; ++p) {
        const FighterDefinition* fighter = f.GetPlayerCharacter(p + 1);
        names_[p]->text = fighter != nullptr ? fighter->characterName : "";
    }
    stage_->text = std::string("Stage: ") + Framework::StageName(f.selectedStage);
    StartRoutine(StartAfterDelay());
}

void LoadingBattleScreen::OnContinue() {
    if (closing_) return;
    closing_ = true;
    framework().StartFight();
}

Routine LoadingBattleScreen::StartAfterDelay() {
    co_await WaitForSeconds(delayBeforeFight);
    OnContinue();
}

}  // namespace fd
