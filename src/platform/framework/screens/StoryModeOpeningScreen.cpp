/*
 * OnShow prepares the story first and then builds the whole picture from it: the texts, the coming
 * fight's stage, the player's portrait and the rivals' frames. The story's stage number counts
 * from 0 and splits the opponents into beaten, next and still to come. The screen changes no story
 * state beyond that preparation; going on to the fight is left to the story flow.
 */
#include "platform/framework/screens/StoryModeOpeningScreen.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/FighterPortrait.h"
#include "platform/framework/screens/StageBackdrop.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void StoryModeOpeningScreen::Register(BehaviourCatalog& catalog) {
    using S = StoryModeOpeningScreen;
    // The two labels are Required because OnShow writes to them untested; the others may be
    // missing from a scene.
    auto type = catalog.Add<S>("StoryModeOpeningScreen");
    type.Setting<BehaviourRef<Label>>("storyFighter", [](S& s, const auto& r) { s.fighter_ = r; })
        .Required()
        .Setting<BehaviourRef<Label>>("storyOpponents",
                                      [](S& s, const auto& r) { s.opponents_ = r; })
        .Required()
        .Setting<BehaviourRef<Label>>("storyProgress", [](S& s, const auto& r) { s.progress_ = r; })
        .Setting<BehaviourRef<StageBackdrop>>("storyStage",
                                              [](S& s, const auto& r) { s.stage_ = r; })
        .Setting<BehaviourRef<FighterPortrait>>("storyPortrait",
                                                [](S& s, const auto& r) { s.portrait_ = r; })
        .Operation("OnContinue", &S::OnContinue)
        .Operation("OnBack", &S::OnBack);
    for (std::size_t i = 0; i < 3; ++i) {
        // Setting "rival1" fills rivals_[0]. The index is captured by value so that each setter
        // keeps its own slot.
        type.Setting<BehaviourRef<Image>>("rival" + std::to_string(i + 1),
                                          [i](S& s, const auto& r) { s.rivals_[i] = r; });
    }
}

void StoryModeOpeningScreen::OnShow() {
    FrameworkScreen::OnShow();
    Framework& f = framework();
    // Must come before the opponents, the stage number and the fight's stage are read below.
    f.story().Prepare();
    const FighterDefinition* player = f.rosters().GetPlayerCharacter(1);
    fighter_->text = "Your fighter: " + (player != nullptr ? player->characterName : "none");
    const auto& rivals = f.story().opponents();
    std::string names;
    for (const FighterDefinition* o : rivals) {
        if (!names.empty()) names += ", ";
        names += o->characterName;
    }
    opponents_->text = "Rivals: " + (names.empty() ? std::string("none") : names);
    // The index of the next opponent: with 1 and three rivals, the text reads "Fight 2 of 3".
    const auto next = static_cast<std::size_t>(f.story().stage());
    if (Label* progress = progress_.Get()) {
        progress->text = rivals.empty() ? std::string()
                                        : "Fight " + std::to_string(next + 1) + " of " +
                                              std::to_string(rivals.size());
    }
    if (StageBackdrop* stage = stage_.Get())
        stage->art = f.stages().Get(f.story().fightStage()).art;
    if (FighterPortrait* portrait = portrait_.Get()) portrait->Show(player);
    // Runs over the frames, not the opponents, so a fourth opponent would be named in the text but
    // have no frame.
    for (std::size_t i = 0; i < rivals_.size(); ++i) {
        Image* frame = rivals_[i].Get();
        if (frame == nullptr) continue;
        // Set both ways, so a frame hidden at an earlier showing comes back when there is an
        // opponent for it.
        frame->gameObject().SetActive(i < rivals.size());
        if (i >= rivals.size()) continue;
        frame->borderColor = i == next ? kNextRim : kRim;
        if (auto* face = frame->gameObject().GetBehaviourInChildren<FighterPortrait>()) {
            face->Show(rivals[i]);
            // Also set back to 1, since the same widget may have been faded before. With next at
            // 1, the first rival is faded, the second has the bright rim and the third is plain.
            face->alpha = i < next ? kBeatenAlpha : 1.0f;
        }
    }
}

void StoryModeOpeningScreen::OnContinue() {
    framework().story().ShowNextFight();
}

void StoryModeOpeningScreen::OnBack() {
    framework().screenFlow().Show(ScreenRole::CharacterSelection);
}

}  // namespace fd
