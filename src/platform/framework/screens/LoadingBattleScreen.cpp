#include "platform/framework/screens/LoadingBattleScreen.h"

#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/FighterCardView.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void LoadingBattleScreen::Register(BehaviourCatalog& catalog) {
    using S = LoadingBattleScreen;
    using LabelRef = BehaviourRef<Label>;
    catalog.Add<S>("LoadingBattleScreen")
        .Setting("delayBeforeFight", &S::delayBeforeFight)
        .Setting<LabelRef>("player1Name", [](S& s, const auto& r) { s.names_[0] = r; })
        .Required()
        .Setting<LabelRef>("player2Name", [](S& s, const auto& r) { s.names_[1] = r; })
        .Required()
        .Setting<ObjectRef>("player1Cards", [](S& s, const auto& r) { s.cards_[0] = r; })
        .Required()
        .Setting<ObjectRef>("player2Cards", [](S& s, const auto& r) { s.cards_[1] = r; })
        .Required()
        .Setting<LabelRef>("stageName", [](S& s, const auto& r) { s.stage_ = r; })
        .Required()
        .Operation("OnContinue", &S::OnContinue);
}

void LoadingBattleScreen::OnShow() {
    FrameworkScreen::OnShow();
    Framework& f = framework();
    GameObject* cards1 = cards_[0].Get();
    GameObject* cards2 = cards_[1].Get();
    if (cards1 != nullptr && cards2 != nullptr)
        FighterCardView::ShowPlayerCards(*this, *cards1, *cards2);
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
