#include "platform/framework/screens/StoryModeOpeningScreen.h"

#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd {

void StoryModeOpeningScreen::Build(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.storyModeOpening);
    auto& screen = root.AddBehaviour<StoryModeOpeningScreen>();
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Story mode");
    static constexpr const char* kStory[] = {
        "Three rivals stand between you",
        "and the champion's belt.",
        "Beat them one after another.",
        "Lose a fight and you may try again.",
    };
    float y = 1560.0f;
    int line = 1;
    for (const char* text : kStory) {
        ScreenLayout::AddLabel(root, "storyLine" + std::to_string(line++), text, {540.0f, y},
                               {1000.0f, 70.0f});
        y -= 90.0f;
    }
    screen.fighter_ =
        &ScreenLayout::AddLabel(root, "storyFighter", "", {540.0f, 1060.0f}, {1000.0f, 70.0f});
    screen.opponents_ =
        &ScreenLayout::AddLabel(root, "storyOpponents", "", {540.0f, 960.0f}, {1000.0f, 70.0f});
    ScreenLayout::AddButton(root, "OnContinue", "Continue", {540.0f, 480.0f}, {480.0f, 160.0f},
                            [&screen] { screen.OnContinue(); });
    ScreenLayout::AddButton(root, "OnBack", "Back", ScreenLayout::kBackCentre,
                            ScreenLayout::kBackSize, [&screen] { screen.OnBack(); });
}

void StoryModeOpeningScreen::OnShow() {
    FrameworkScreen::OnShow();
    Framework& f = framework();
    f.PrepareStoryMode();
    const FighterDefinition* player = f.GetPlayerCharacter(1);
    fighter_->text = "Your fighter: " + (player != nullptr ? player->characterName : "none");
    std::string names;
    for (const FighterDefinition* o : f.storyOpponents()) {
        if (!names.empty()) names += ", ";
        names += o->characterName;
    }
    opponents_->text = "Rivals: " + (names.empty() ? std::string("none") : names);
}

void StoryModeOpeningScreen::OnContinue() {
    framework().ShowNextStoryFight();
}

void StoryModeOpeningScreen::OnBack() {
    framework().ShowCharacterSelectionScreen();
}

}  // namespace fd
