#include "platform/framework/screens/StageSelectionScreen.h"

#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/FighterCardView.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd {

namespace {
constexpr Color kNoFighter{0.3f, 0.3f, 0.34f, 1.0f};
}

void StageSelectionScreen::Build(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.stageSelection);
    auto& screen = root.AddBehaviour<StageSelectionScreen>();
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Choose a stage");
    for (int p = 0; p < 2; ++p) {
        const float x = p == 0 ? 270.0f : 810.0f;
        const std::string n = std::to_string(p + 1);
        // Clear of the title above and the cards area below.
        screen.names_[p] = &ScreenLayout::AddLabel(root, "player" + n + "Name", "", {x, 1655.0f},
                                                   {500.0f, 70.0f}, 48.0f);
        screen.portraits_[p] = &ScreenLayout::AddImage(root, "player" + n + "Portrait",
                                                       {x, 1495.0f}, {200.0f, 200.0f}, kNoFighter);
        screen.cards_[p] =
            &ScreenLayout::AddArea(root, "player" + n + "Cards", {x, 1090.0f}, {420.0f, 560.0f});
    }
    screen.stage_ =
        &ScreenLayout::AddLabel(root, "stageName", "", {540.0f, 740.0f}, {1000.0f, 80.0f});
    for (int s = 1; s <= Framework::kStageCount; ++s) {
        const float x = 200.0f + 340.0f * static_cast<float>(s - 1);
        ScreenLayout::AddButton(root, "Stage" + std::to_string(s), Framework::StageName(s),
                                {x, 560.0f}, {300.0f, 160.0f},
                                [&screen, s] { screen.SelectStage(s); });
    }
    ScreenLayout::AddButton(root, "OnBack", "Back", ScreenLayout::kBackCentre,
                            ScreenLayout::kBackSize, [&screen] { screen.OnBack(); });
}

void StageSelectionScreen::OnShow() {
    FrameworkScreen::OnShow();
    Framework& f = framework();
    for (int p = 0; p < 2; ++p) {
        const FighterDefinition* fighter = f.GetPlayerCharacter(p + 1);
        names_[p]->text = fighter != nullptr ? fighter->characterName : "";
        portraits_[p]->color = fighter != nullptr ? fighter->color : kNoFighter;
    }
    if (f.cardLoaders) {
        engine().Guard("card loaders", this, [&] { f.cardLoaders(*this, *cards_[0], *cards_[1]); });
    } else {
        for (int p = 0; p < 2; ++p) {
            if (const FighterDefinition* fighter = f.GetPlayerCharacter(p + 1)) {
                FighterCardView::Add(*cards_[p], *fighter, {0.0f, 0.0f});
            }
        }
    }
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
