#include "platform/framework/screens/StageSelectionScreen.h"

#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/FighterCardView.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

namespace {
constexpr Color kNoFighter{0.3f, 0.3f, 0.34f, 1.0f};
}

void StageSelectionScreen::Register(BehaviourCatalog& catalog) {
    using S = StageSelectionScreen;
    using LabelRef = BehaviourRef<Label>;
    using ImageRef = BehaviourRef<Image>;
    catalog.Add<S>("StageSelectionScreen")
        .Setting<LabelRef>("player1Name", [](S& s, const auto& r) { s.names_[0] = r; })
        .Required()
        .Setting<LabelRef>("player2Name", [](S& s, const auto& r) { s.names_[1] = r; })
        .Required()
        .Setting<ImageRef>("player1Portrait", [](S& s, const auto& r) { s.portraits_[0] = r; })
        .Required()
        .Setting<ImageRef>("player2Portrait", [](S& s, const auto& r) { s.portraits_[1] = r; })
        .Required()
        .Setting<ObjectRef>("player1Cards", [](S& s, const auto& r) { s.cards_[0] = r; })
        .Required()
        .Setting<ObjectRef>("player2Cards", [](S& s, const auto& r) { s.cards_[1] = r; })
        .Required()
        .Setting<LabelRef>("stageName", [](S& s, const auto& r) { s.stage_ = r; })
        .Required()
        .Operation("SelectStage", &S::SelectStage)
        .Operation("OnBack", &S::OnBack);
}

void StageSelectionScreen::OnShow() {
    FrameworkScreen::OnShow();
    Framework& f = framework();
    for (int p = 0; p < 2; ++p) {
        const FighterDefinition* fighter = f.GetPlayerCharacter(p + 1);
        names_[p]->text = fighter != nullptr ? fighter->characterName : "";
        portraits_[p]->color = fighter != nullptr ? fighter->color : kNoFighter;
    }
    GameObject* cards1 = cards_[0].Get();
    GameObject* cards2 = cards_[1].Get();
    if (cards1 != nullptr && cards2 != nullptr)
        FighterCardView::ShowPlayerCards(*this, *cards1, *cards2);
    stage_->text = std::string("Stage: ") + Framework::StageName(f.selectedStage);
}

void StageSelectionScreen::SelectStage(int stage) {
    if (stage < 1 || stage > Framework::kStageCount) return;
    framework().selectedStage = stage;
    stage_->text = std::string("Stage: ") + Framework::StageName(stage);
    framework().ShowScreen(framework().screens.loadingBattle);
}

void StageSelectionScreen::OnBack() {
    switch (framework().gameMode) {
        case GameMode::VersusMode:
        case GameMode::TrainingRoom:
        case GameMode::NetworkGame:
            framework().ShowVersusModeSelectionScreen();
            break;
        default:
            framework().ShowCharacterSelectionScreen();
            break;
    }
}

}  // namespace fd
