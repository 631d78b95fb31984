#include "DemoScript.h"

namespace fd {

std::string_view DemoScript() {
    // Screenshots go to the folder fightdeck-demo in the current directory.
    return R"(# The built-in demo: the main screens, one after the other.
await screen MainMenuScreen
wait 1
await PlayButton shown
tap PlayButton
await day1 shown
wait 1
screenshot fightdeck-demo/0-daily-reward.png
tap day1
wait 1
screenshot fightdeck-demo/1-main-menu.png
tap StoreButton
await screen DefaultStoreManager
wait 1
screenshot fightdeck-demo/1-store.png
tap OnBack
await screen MainMenuScreen
await OptionButton shown
tap OptionButton
await screen OptionsScreen
screenshot fightdeck-demo/2-options.png
tap OnBack
await screen MainMenuScreen
tap CreditsButton
await screen CreditsScreen
wait 2
screenshot fightdeck-demo/3-credits.png
tap OnBack
await screen MainMenuScreen
tap StoryModeButton
await screen CharacterPool
wait 1
tap OnNext
tap OnNext
screenshot fightdeck-demo/4-fighters.png
tap OnSelect
await screen StoryModeOpeningScreen
tap OnContinue
await screen FightScreen 20
wait 2
screenshot fightdeck-demo/5-fight.png
fight-end 1 1000
await screen DefaultVictoryScreen
wait 2
screenshot fightdeck-demo/6-victory.png
tap GoToMainMenu
await screen MainMenuScreen 5
await FightModeButton shown
tap FightModeButton
await screen VersusModeScreen
tap OnVersusCPU
await screen DefaultVSModeCharacterSelectionGUI
tap OnCPUNext1
tap OnCPUNext1
screenshot fightdeck-demo/7-versus.png
)";
}

}  // namespace fd
