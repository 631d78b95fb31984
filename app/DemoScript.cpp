#include "DemoScript.h"

namespace fd {

std::string_view DemoScript() {
    return R"(# The built-in demo: the main screens, one after the other.
await screen MainMenuScreen
wait 1
tap OnOptions
await screen OptionsScreen
wait 1
tap OnBack
await screen MainMenuScreen
tap OnCredits
await screen CreditsScreen
wait 2
tap OnBack
await screen MainMenuScreen
tap OnStoryMode
await screen CharacterPool
tap OnSelect
await screen StoryModeOpeningScreen
wait 1
tap OnContinue
await screen FightScreen 20
wait 2
fight-end 1 1000
await screen DefaultVictoryScreen
wait 2
)";
}

}  // namespace fd
