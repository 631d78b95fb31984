#include "platform/framework/screens/StoryModeOpeningScreen.h"

#include <string>

#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void StoryModeOpeningScreen::Register(BehaviourCatalog& catalog) {
    using S = StoryModeOpeningScreen;
    catalog.Add<S>("StoryModeOpeningScreen")
        .Setting<BehaviourRef<Label>>("storyFighter", [](S& s, const auto& r) { s.fighter_ = r; })
        .Required()
        .Setting<BehaviourRef<Label>>("storyOpponents",
                                      [](S& s, const auto& r) { s.opponents_ = r; })
        .Required()
        .Setting<BehaviourRef<Label>>("storyProgress", [](S& s, const auto& r) { s.progress_ = r; })
        .Operation("OnContinue", &S::OnContinue)
        .Operation("OnBack", &S::OnBack);
}

void StoryModeOpeningScreen::OnShow() {
    FrameworkScreen::OnShow();
    Framework& f = framework();
    f.story().Prepare();
    const FighterDefinition* player = f.rosters().GetPlayerCharacter(1);
    fighter_->text = "Your fighter: " + (player != nullptr ? player->characterName : "none");
    std::string names;
    for (const FighterDefinition* o : f.story().opponents()) {
        if (!names.empty()) names += ", ";
        names += o->characterName;
    }
    opponents_->text = "Rivals: " + (names.empty() ? std::string("none") : names);
    if (Label* progress = progress_.Get()) {
        const auto count = f.story().opponents().size();
        progress->text = count == 0 ? std::string()
                                    : "Fight " + std::to_string(f.story().stage() + 1) + " of " +
                                          std::to_string(count);
    }
}

void StoryModeOpeningScreen::OnContinue() {
    framework().story().ShowNextFight();
}

void StoryModeOpeningScreen::OnBack() {
    framework().screenFlow().Show(ScreenRole::CharacterSelection);
}

}  // namespace fd
