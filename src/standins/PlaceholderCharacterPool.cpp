/*
 * Builds a one-fighter selection scene and carries out its two buttons. Build puts the behaviour
 * on the root object and gives the buttons lambdas that call back into it. OnSelect reads the
 * roster again, takes its first entry as Build did, and hands the change of screen to the
 * framework as a delayed action.
 */
#include "standins/PlaceholderCharacterPool.h"

#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/FighterCardView.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd {

void PlaceholderCharacterPool::Build(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.characterSelection);
    auto& screen = root.AddBehaviour<PlaceholderCharacterPool>(framework);
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Choose your fighter");
    const auto roster = framework.GetStoryModeRoster();
    ScreenLayout::AddLabel(root, "characterName",
                           roster.empty() ? "No fighters" : roster[0]->characterName,
                           {540.0f, 1620.0f}, {1000.0f, 90.0f}, 56.0f);
    // An empty roster still gives a usable scene: the label says so, no card is added, and
    // OnSelect ignores the press.
    if (!roster.empty()) FighterCardView::Add(root, *roster[0], {540.0f, 1160.0f});
    ScreenLayout::AddButton(root, "OnSelect", "Select", {540.0f, 600.0f}, {480.0f, 160.0f},
                            [&screen] { screen.OnSelect(); });
    ScreenLayout::AddButton(root, "OnBack", "Back", ScreenLayout::kBackCentre,
                            ScreenLayout::kBackSize, [&screen] { screen.OnBack(); });
}

void PlaceholderCharacterPool::OnSelect() {
    Framework& f = framework_;
    const auto roster = f.GetStoryModeRoster();
    if (closing_ || roster.empty()) return;
    // Never reset, so a second press during the delay cannot queue another change of screen.
    closing_ = true;
    f.SetPlayerCharacter(1, roster[0]);
    if (f.gameMode == GameMode::StoryMode) {
        // The action captures the framework and not this behaviour, so it does not depend on this
        // scene still existing when it runs.
        f.DelaySynchronizedAction([&f] { f.StartStoryMode(); }, kDelayBeforeNextScreen);
    } else {
        f.DelaySynchronizedAction([&f] { f.ShowStageSelectionScreen(); }, kDelayBeforeNextScreen);
    }
}

void PlaceholderCharacterPool::OnBack() {
    framework_.ShowMainMenuScreen();
}

}  // namespace fd
