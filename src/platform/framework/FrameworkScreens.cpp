/*
 * Fills the behaviour catalog and the screen registry with the framework's screens. Each goes
 * through one template, which uses a single name for the catalog, the registry and the scene file,
 * so the three cannot drift apart. Adding a screen here takes its include, a role and one more
 * call.
 */
#include "platform/framework/FrameworkScreens.h"

#include "platform/framework/Framework.h"
#include "platform/framework/screens/CreditsScreen.h"
#include "platform/framework/screens/FightScreen.h"
#include "platform/framework/screens/GameOverScreen.h"
#include "platform/framework/screens/LoadingBattleScreen.h"
#include "platform/framework/screens/MainMenuScreen.h"
#include "platform/framework/screens/NetworkGameScreen.h"
#include "platform/framework/screens/OptionsScreen.h"
#include "platform/framework/screens/PlayerCardsScreen.h"
#include "platform/framework/screens/StageSelectionScreen.h"
#include "platform/framework/screens/StoryModeOpeningScreen.h"
#include "platform/framework/screens/VersusModeScreen.h"

namespace fd {

namespace {
// A screen's behaviour goes into the catalog under the screen's name, and the screen is built
// from the scene file of that name.
template <class Screen>
void Register(Framework& framework, const std::string& name, ScreenRole role) {
    // Calls the screen class's own static function, not this template; the class therefore has to
    // offer a Register that takes the catalog.
    Screen::Register(framework.behaviours());
    // For example, "OptionsScreen" is registered with "OptionsScreen.json" for
    // ScreenRole::Options.
    framework.screenRegistry().RegisterFrameworkScreen(name, name + ".json", role);
}
}  // namespace

// PlayerCardsScreen is registered through its class alone, so it gets no role and no scene file of
// its own, and it comes before the two screens that build on it.
void RegisterFrameworkScreens(Framework& framework) {
    // The base of the stage-selection and loading-battle screens' types.
    PlayerCardsScreen::Register(framework.behaviours());
    // The name is plain text that the compiler cannot check against the class, so renaming a
    // screen means changing both, and its scene file too.
    Register<MainMenuScreen>(framework, "MainMenuScreen", ScreenRole::MainMenu);
    Register<OptionsScreen>(framework, "OptionsScreen", ScreenRole::Options);
    Register<CreditsScreen>(framework, "CreditsScreen", ScreenRole::Credits);
    Register<StoryModeOpeningScreen>(framework, "StoryModeOpeningScreen",
                                     ScreenRole::StoryModeOpening);
    Register<StageSelectionScreen>(framework, "StageSelectionScreen", ScreenRole::StageSelection);
    Register<LoadingBattleScreen>(framework, "LoadingBattleScreen", ScreenRole::LoadingBattle);
    Register<VersusModeScreen>(framework, "VersusModeScreen", ScreenRole::VersusMode);
    Register<NetworkGameScreen>(framework, "NetworkGameScreen", ScreenRole::NetworkGame);
    Register<FightScreen>(framework, "FightScreen", ScreenRole::Fight);
    Register<GameOverScreen>(framework, "GameOverScreen", ScreenRole::GameOver);
}

}  // namespace fd
