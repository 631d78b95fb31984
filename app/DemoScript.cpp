/*
 * Produces the built-in demo's script as text, with the caller's screenshot folder written in. The
 * script is a constant whose screenshot lines begin their path with a placeholder; DemoScript
 * copies it piece by piece and swaps each placeholder for the folder.
 */
#include "DemoScript.h"

#include <cstddef>

namespace fd {

namespace {

// Screenshots are named SHOTS/NAME.png; SHOTS is filled in by DemoScript.
// A screen comes up out of black over its first quarter second: a picture waits for it.
constexpr std::string_view kScript = R"(# The built-in demo: the main screens, one after the other.
await screen MainMenuScreen
wait 1
await PlayButton shown
tap PlayButton
await day1 shown
wait 1
screenshot SHOTS/0-daily-reward.png
tap day1
wait 1
screenshot SHOTS/1-main-menu.png
tap StoreButton
await screen DefaultStoreManager
wait 1
screenshot SHOTS/1-store.png
tap OnBack
await screen MainMenuScreen
await OptionButton shown
tap OptionButton
await screen OptionsScreen
wait 0.5
screenshot SHOTS/2-options.png
tap OnBack
await screen MainMenuScreen
tap CreditsButton
await screen CreditsScreen
wait 2
screenshot SHOTS/3-credits.png
tap OnBack
await screen MainMenuScreen
tap StoryModeButton
await screen CharacterPool
wait 1
tap OnNext
tap OnNext
screenshot SHOTS/4-fighters.png
tap OnSelect
await screen StoryModeOpeningScreen
tap OnContinue
await screen FightScreen 20
wait 2
screenshot SHOTS/5-fight.png
fight-end 1 1000
await screen DefaultVictoryScreen
wait 2
screenshot SHOTS/6-victory.png
tap GoToMainMenu
await screen MainMenuScreen 5
await FightModeButton shown
tap FightModeButton
await screen VersusModeScreen
tap OnVersusCPU
await screen DefaultVSModeCharacterSelectionGUI
tap OnCPUNext1
tap OnCPUNext1
wait 0.5
screenshot SHOTS/7-versus.png
)";

// The slash belongs to the placeholder, so the replacement must end in one too.
constexpr std::string_view kShots = "SHOTS/";

}  // namespace

std::string DemoScript(std::string_view shots) {
    std::string folder(shots);
    // Testing for empty first keeps back() off an empty string. "out" becomes "out/", and "out/"
    // stays as it is.
    if (folder.empty() || folder.back() != '/') folder += '/';
    std::string script;
    std::string_view rest = kScript;
    // Each round copies the text before the placeholder, adds the folder and cuts both off `rest`:
    // "SHOTS/1-store.png" ends up as "out/1-store.png". The inserted folder is never searched, so
    // one that itself contains "SHOTS/" is not expanded again.
    for (std::size_t at = rest.find(kShots); at != std::string_view::npos; at = rest.find(kShots)) {
        script.append(rest.substr(0, at));
        script += folder;
        rest.remove_prefix(at + kShots.size());
    }
    script.append(rest);
    return script;
}

}  // namespace fd
