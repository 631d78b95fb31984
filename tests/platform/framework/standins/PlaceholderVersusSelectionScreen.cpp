/*
 * Builds a fighter selection with no choosing in it: Fight takes fighters straight from the versus
 * roster and moves on to the stage selection, while Back returns to the versus mode. Both buttons
 * call the behaviour on the root, which reaches the rosters and the screen flow through its
 * framework.
 */
#include "platform/framework/standins/PlaceholderVersusSelectionScreen.h"

#include "platform/engine/Log.h"
#include "platform/framework/Framework.h"
#include "platform/framework/standins/ScreenLayout.h"

namespace fd {

void PlaceholderVersusSelectionScreen::Build(Framework& framework, Engine& engine,
                                             const std::string& name) {
    GameObject& root = ScreenLayout::Root(engine, name);
    auto& screen = root.AddBehaviour<PlaceholderVersusSelectionScreen>(framework);
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Choose the fighters");
    ScreenLayout::AddButton(root, "OnFight", "Fight", {540.0f, 700.0f}, {480.0f, 160.0f},
                            [&screen] { screen.OnFight(); });
    ScreenLayout::AddButton(root, "OnBack", "Back", ScreenLayout::kBackCentre,
                            ScreenLayout::kBackSize, [&screen] { screen.OnBack(); });
}

void PlaceholderVersusSelectionScreen::OnFight() {
    Framework& f = framework();
    const auto roster = f.rosters().GetVersusModeRoster();
    // Tested before any indexing; with an empty roster this method sets neither player and shows
    // no other screen.
    if (roster.empty()) {
        Log::Error("OnFight: the versus roster is empty");
        return;
    }
    f.rosters().SetPlayerCharacter(1, roster[0]);
    f.rosters().SetPlayerCharacter(2, roster.size() > 1 ? roster[1] : roster[0]);
    f.screenFlow().Show(ScreenRole::StageSelection);
}

void PlaceholderVersusSelectionScreen::OnBack() {
    framework().screenFlow().Show(ScreenRole::VersusMode);
}

}  // namespace fd
