/*
 * Builds a screen that names the fighter in player slot 2 and moves on at a press of Next or after
 * a delay, whichever comes first.
 */
#include "platform/framework/standins/PlaceholderStoryLoadingScreen.h"

#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/standins/ScreenLayout.h"

namespace fd {

void PlaceholderStoryLoadingScreen::Build(Framework& framework, Engine& engine,
                                          const std::string& name) {
    GameObject& root = ScreenLayout::Root(engine, name);
    auto& screen = root.AddBehaviour<PlaceholderStoryLoadingScreen>(framework);
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Next fight");
    // Read once, while building: a later change of slot 2 leaves the label as it is, and an empty
    // slot gives an empty label.
    const FighterDefinition* rival = framework.rosters().GetPlayerCharacter(2);
    ScreenLayout::AddLabel(root, "opponentName",
                           rival != nullptr ? "Against " + rival->characterName : "",
                           {540.0f, 1100.0f}, {1000.0f, 90.0f}, 56.0f);
    ScreenLayout::AddButton(root, "OnNext", "Next", {540.0f, 500.0f}, {480.0f, 160.0f},
                            [&screen] { screen.OnNext(); });
}

void PlaceholderStoryLoadingScreen::OnShow() {
    StoryScreen::OnShow();
    StartRoutine(MoveOnAfterDelay());
}

void PlaceholderStoryLoadingScreen::OnNext() {
    // Button and timer both end here; the first sets the flag, so the next screen is requested
    // once.
    if (done_) return;
    done_ = true;
    GoToNextScreen();
}

Routine PlaceholderStoryLoadingScreen::MoveOnAfterDelay() {
    // OnNext does not cancel this wait; if it runs out after a press, done_ makes the second call
    // do nothing.
    co_await WaitForSeconds(delayBeforeNextScreen);
    OnNext();
}

}  // namespace fd
