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
template <class Screen>
void Register(Framework& framework, const std::string& name) {
    Screen::Register(framework.behaviours());
    framework.screenRegistry().RegisterFrameworkScreen(name, name + ".json");
}
}  // namespace

void RegisterFrameworkScreens(Framework& framework) {
    const ScreenNames& n = framework.screens;
    // The base of the stage-selection and loading-battle screens' types.
    PlayerCardsScreen::Register(framework.behaviours());
    Register<MainMenuScreen>(framework, n.mainMenu);
    Register<OptionsScreen>(framework, n.options);
    Register<CreditsScreen>(framework, n.credits);
    Register<StoryModeOpeningScreen>(framework, n.storyModeOpening);
    Register<StageSelectionScreen>(framework, n.stageSelection);
    Register<LoadingBattleScreen>(framework, n.loadingBattle);
    Register<VersusModeScreen>(framework, n.versusMode);
    Register<NetworkGameScreen>(framework, n.networkGame);
    Register<FightScreen>(framework, n.fight);
    Register<GameOverScreen>(framework, n.gameOver);
}

}  // namespace fd
