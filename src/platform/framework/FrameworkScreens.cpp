#include "platform/framework/FrameworkScreens.h"

#include "platform/framework/Framework.h"
#include "platform/framework/screens/CreditsScreen.h"
#include "platform/framework/screens/FightScreen.h"
#include "platform/framework/screens/GameOverScreen.h"
#include "platform/framework/screens/LoadingBattleScreen.h"
#include "platform/framework/screens/MainMenuScreen.h"
#include "platform/framework/screens/NetworkGameScreen.h"
#include "platform/framework/screens/OptionsScreen.h"
#include "platform/framework/screens/StageSelectionScreen.h"
#include "platform/framework/screens/StoryModeOpeningScreen.h"
#include "platform/framework/screens/VersusModeScreen.h"

namespace fd {

namespace {
template <class Screen>
void Register(ScreenRegistry& registry, const std::string& name) {
    registry.RegisterFrameworkScreen(name,
                                     [](ScreenBuild& b) { Screen::Build(b.framework, b.engine); });
}
}  // namespace

void RegisterFrameworkScreens(Framework& framework) {
    ScreenRegistry& registry = framework.screenRegistry();
    const ScreenNames& n = framework.screens;
    Register<MainMenuScreen>(registry, n.mainMenu);
    Register<OptionsScreen>(registry, n.options);
    Register<CreditsScreen>(registry, n.credits);
    Register<StoryModeOpeningScreen>(registry, n.storyModeOpening);
    Register<StageSelectionScreen>(registry, n.stageSelection);
    Register<LoadingBattleScreen>(registry, n.loadingBattle);
    Register<VersusModeScreen>(registry, n.versusMode);
    Register<NetworkGameScreen>(registry, n.networkGame);
    Register<FightScreen>(registry, n.fight);
    Register<GameOverScreen>(registry, n.gameOver);
}

}  // namespace fd
