/*
 * Fills the screen from the framework's rosters and stages each time it is shown, then waits for a
 * stage button or Back. The stage buttons are found by name under the root instead of being bound
 * as settings, so a scene can have as many as it likes. A choice is stored in the framework before
 * the next screen is asked for, and Back picks its target from the game mode.
 */
#include "platform/framework/screens/StageSelectionScreen.h"

#include <string>

#include "platform/engine/SetShown.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/FighterPortrait.h"
#include "platform/framework/screens/PlayerPortrait.h"
#include "platform/framework/screens/StageBackdrop.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

namespace {
// Frame colour for a player who has no fighter.
constexpr Color kNoFighter{0.3f, 0.3f, 0.34f, 1.0f};
}

void StageSelectionScreen::Register(BehaviourCatalog& catalog) {
    using S = StageSelectionScreen;
    using ImageRef = BehaviourRef<Image>;
    StagePreview::Register(catalog);
    FighterPortrait::Register(catalog);
    PlayerPortrait::Register(catalog);
    // The name labels, card areas and stage label are not bound here: PlayerCardsScreen, named as
    // the base type, registers them.
    catalog.Add<S>("StageSelectionScreen", "PlayerCardsScreen")
        .Setting<ImageRef>("player1Portrait", [](S& s, const auto& r) { s.portraits_[0] = r; })
        .Required()
        .Setting<ImageRef>("player2Portrait", [](S& s, const auto& r) { s.portraits_[1] = r; })
        .Required()
        .Operation("SelectStage", &S::SelectStage)
        .Operation("OnBack", &S::OnBack);
}

void StageSelectionScreen::OnShow() {
    FrameworkScreen::OnShow();
    ShowNames();
    for (int p = 0; p < 2; ++p) {
        const FighterDefinition* fighter = framework().rosters().GetPlayerCharacter(p + 1);
        portraits_[p]->color = fighter != nullptr ? fighter->color : kNoFighter;
        // The face is optional, and a null fighter is passed on as well, so that a portrait left
        // from an earlier showing does not stay.
        if (auto* face = portraits_[p]->gameObject().GetBehaviour<FighterPortrait>())
            face->Show(fighter);
    }
    ShowCards();
    ShowStage(framework().selectedStage);
    ShowStageButtons();
}

// Button StageN carries stage n's name; a button for a stage the game does not have is hidden.
void StageSelectionScreen::ShowStageButtons() {
    const Stages& stages = framework().stages();
    // The search stops at the first missing number, so the buttons must be numbered without gaps:
    // with Stage1, Stage2 and Stage4, the last is never labelled or hidden.
    for (int n = 1;; ++n) {
        GameObject* button = gameObject().FindChild("Stage" + std::to_string(n));
        if (button == nullptr) break;
        SetShown(button->ref(), stages.Has(n));
        if (auto* label = button->GetBehaviour<Label>(); label != nullptr && stages.Has(n))
            label->text = stages.Get(n).name;
        if (auto* preview = button->GetBehaviour<StagePreview>();
            preview != nullptr && stages.Has(n))
            preview->art = stages.Get(n).art;
    }
}

void StageSelectionScreen::SelectStage(int stage) {
    // An unknown stage number changes nothing: the earlier selection and the screen both stay.
    if (!framework().stages().Has(stage)) return;
    framework().selectedStage = stage;
    ShowStage(stage);
    framework().screenFlow().Show(ScreenRole::LoadingBattle);
}

void StageSelectionScreen::OnBack() {
    // Versus and network fights return to the versus selection; the other modes, such as the
    // training room, return to the character selection.
    switch (framework().gameMode) {
        case GameMode::VersusMode:
        case GameMode::NetworkGame:
            framework().screenFlow().Show(ScreenRole::VersusModeSelection);
            break;
        default:
            framework().screenFlow().Show(ScreenRole::CharacterSelection);
            break;
    }
}

}  // namespace fd
