/*
 * These are helpers for derived screens, which call them when they are shown or when their choice
 * changes. Each call reads the fighters or the stage from the framework at that moment and writes
 * them to the scene's objects, so a later change shows up only after another call.
 */
#include "platform/framework/screens/PlayerCardsScreen.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/PlayerCardLoader.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void PlayerCardsScreen::Register(BehaviourCatalog& catalog) {
    using S = PlayerCardsScreen;
    using LabelRef = BehaviourRef<Label>;
    catalog.Add<S>("PlayerCardsScreen")
        .Setting<LabelRef>("player1Name", [](S& s, const auto& r) { s.names_[0] = r; })
        .Required()
        .Setting<LabelRef>("player2Name", [](S& s, const auto& r) { s.names_[1] = r; })
        .Required()
        .Setting<ObjectRef>("player1Cards", [](S& s, const auto& r) { s.cards_[0] = r; })
        .Required()
        .Setting<ObjectRef>("player2Cards", [](S& s, const auto& r) { s.cards_[1] = r; })
        .Required()
        .Setting<LabelRef>("stageName", [](S& s, const auto& r) { s.stage_ = r; })
        .Required();
}

void PlayerCardsScreen::ShowNames() {
    for (int p = 0; p < 2; ++p) {
        // Players are numbered from 1 and the arrays from 0: names_[0] is player 1's label.
        const FighterDefinition* fighter = framework().rosters().GetPlayerCharacter(p + 1);
        names_[p]->text = fighter != nullptr ? fighter->characterName : "";
    }
}

void PlayerCardsScreen::ShowCards() {
    GameObject* cards1 = cards_[0].Get();
    // The loader takes both card areas in one call, so if either is gone, neither is filled.
    GameObject* cards2 = cards_[1].Get();
    PlayerCardLoader* loader = gameObject().GetBehaviour<PlayerCardLoader>();
    if (cards1 == nullptr || cards2 == nullptr || loader == nullptr) return;
    engine().Guard("card loader", loader,
                   [&] { loader->LoadPlayerCards(*this, *cards1, *cards2); });
}

void PlayerCardsScreen::ShowStage(int stage) {
    stage_->text = "Stage: " + framework().stages().Get(stage).name;
}

}  // namespace fd
