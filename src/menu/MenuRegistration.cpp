/*
 * Makes the menu's behaviours, the store screen and the additions to the framework's main menu
 * known to the game registry. RegisterMenu is the entry point: it fills the behaviour catalog
 * through RegisterMainMenu and RegisterStore, registers the store screen under its role, and
 * extends the main menu twice, once with a scene file and once with a function that works on the
 * built screen.
 */
#include "menu/MenuRegistration.h"

#include <stdexcept>
#include <string>

#include "menu/ButtonsFirstAnimation.h"
#include "menu/Custom_PlayButton_MainMenu.h"
#include "menu/DefaultStoreManager.h"
#include "menu/Linker.h"
#include "menu/RewardCelebration.h"
#include "menu/StoreManager.h"
#include "menu/WalletDisplay.h"
#include "platform/framework/GameRegistry.h"

namespace fd {

namespace {

// Each string is the name scene files use for the member beside it. A member can be renamed in the
// code alone, but a changed string needs the scene files changed with it.
void RegisterMainMenu(BehaviourCatalog& catalog) {
    using Menu = Custom_PlayButton_MainMenu;
    // StartMoving and ShowMenuItems are left out because they are running state that the menu sets
    // itself. ShowRewardPanel is no operation either: the reveal routine calls it, not a button.
    catalog.Add<Menu>("Custom_PlayButton_MainMenu")
        .Setting("GameTitle", &Menu::GameTitle)
        .Setting("StoryModeButton", &Menu::StoryModeButton)
        .Setting("FightModeButton", &Menu::FightModeButton)
        .Setting("OptionButton", &Menu::OptionButton)
        .Setting("CreditsButton", &Menu::CreditsButton)
        .Setting("ExitButton", &Menu::ExitButton)
        .Setting("PlayButton", &Menu::PlayButton)
        .Setting("StoreButton", &Menu::StoreButton)
        .Setting("TitleNewPos", &Menu::TitleNewPos)
        .Setting("DailyRewards", &Menu::DailyRewards)
        .Setting("day1", &Menu::day1)
        .Setting("day2", &Menu::day2)
        .Setting("day3", &Menu::day3)
        .Setting("day4", &Menu::day4)
        .Setting("day5", &Menu::day5)
        .Setting("ZovozObject", &Menu::ZovozObject)
        .Setting("RuzezObject", &Menu::RuzezObject)
        .Setting("day", &Menu::day)
        .Setting("Anim", &Menu::Anim)
        .Setting("menuExtras", &Menu::menuExtras)
        .Operation("OnPlayPressed", &Menu::OnPlayPressed)
        .Operation("GotoStore", &Menu::GotoStore)
        .Operation("ClaimRewards", &Menu::ClaimRewards);
    // Needs no setting, since Awake finds the animator on the same object.
    catalog.Add<ButtonsFirstAnimation>("ButtonsFirstAnimation");
    // Both settings start from the defaults in Linker, so a scene has to name them just to replace
    // them.
    catalog.Add<Linker>("Linker")
        .Setting("storeHost", &Linker::storeHost)
        .Setting("packageIdentifier", &Linker::packageIdentifier)
        .Operation("RateUs", &Linker::RateUs);
    // The main menu looks for this behaviour on its own object when a claim is saved, so the scene
    // must put both on one object; otherwise the claim goes through without a celebration.
    catalog.Add<RewardCelebration>("RewardCelebration")
        .Setting("energy", &RewardCelebration::energy);
    catalog.Add<WalletDisplay>("WalletDisplay")
        .Setting("coin", &WalletDisplay::coin)
        .Setting("energy", &WalletDisplay::energy);
}

void RegisterStore(BehaviourCatalog& catalog) {
    using Store = DefaultStoreManager;
    catalog.Add<StoreManager>("StoreManager")
        .Operation("GoToMainMenuScreen", &StoreManager::GoToMainMenuScreen);
    // Names StoreManager, its base class added just above, as the second argument;
    // GoToMainMenuScreen is registered there and not repeated here. `characters` is no setting
    // because OnShow fetches it. Each card has an operation of its own, since the handlers take no
    // argument and each carries its fixed roster index.
    catalog.Add<Store>("DefaultStoreManager", "StoreManager")
        .Setting("onLoadSound", &Store::onLoadSound)
        .Setting("music", &Store::music)
        .Setting("selectSound", &Store::selectSound)
        .Setting("cancelSound", &Store::cancelSound)
        .Setting("stopPreviousSoundEffectsOnLoad", &Store::stopPreviousSoundEffectsOnLoad)
        .Setting("delayBeforePlayingMusic", &Store::delayBeforePlayingMusic)
        .Setting("characterPanel", &Store::characterPanel)
        .Setting("IAPPanel", &Store::IAPPanel)
        .Setting("characterSelection", &Store::characterSelection)
        .Setting("IAPSelection", &Store::IAPSelection)
        .Setting("coin", &Store::coin)
        .Setting("energy", &Store::energy)
        .Setting("buyZahakFuse", &Store::buyZahakFuse)
        .Setting("buyRainaFuse", &Store::buyRainaFuse)
        .Setting("buyFlinsFuse", &Store::buyFlinsFuse)
        .Setting("buyTaniaFuse", &Store::buyTaniaFuse)
        .Setting("buyShaktiFuse", &Store::buyShaktiFuse)
        .Setting("buyTulipFuse", &Store::buyTulipFuse)
        .Setting("buyTattooFuse", &Store::buyTattooFuse)
        .Setting("buyImaniFuse", &Store::buyImaniFuse)
        .Setting("buyJolieFuse", &Store::buyJolieFuse)
        .Setting("buyVodidavFuse", &Store::buyVodidavFuse)
        .Setting("level", &Store::level)
        .Setting("xpSlider", &Store::xpSlider)
        .Setting("MessagePanel", &Store::MessagePanel)
        .Setting("selectedFighter", &Store::selectedFighter)
        .Operation("OnTouchCharacters", &Store::OnTouchCharacters)
        .Operation("OnTouchIAP", &Store::OnTouchIAP)
        .Operation("OnClickZahakCard", &Store::OnClickZahakCard)
        .Operation("OnClickRainaCard", &Store::OnClickRainaCard)
        .Operation("OnClickFlinsCard", &Store::OnClickFlinsCard)
        .Operation("OnClickTaniaCard", &Store::OnClickTaniaCard)
        .Operation("OnClickShaktiCard", &Store::OnClickShaktiCard)
        .Operation("OnClickTulipCard", &Store::OnClickTulipCard)
        .Operation("OnClickTattooCard", &Store::OnClickTattooCard)
        .Operation("OnClickImaniCard", &Store::OnClickImaniCard)
        .Operation("OnClickJolieCard", &Store::OnClickJolieCard)
        .Operation("OnClickVodidavCard", &Store::OnClickVodidavCard)
        .Operation("IAPBuy", &Store::IAPBuy)
        .Operation("UpdateCurrency", &Store::UpdateCurrency)
        .Operation("OnBack", &Store::OnBack);
}

}  // namespace

void RegisterMenu(GameRegistry& registry) {
    RegisterMainMenu(registry.behaviours());
    RegisterStore(registry.behaviours());
    // GotoStore asks for the screen by this role and not by name, so the name and the scene file
    // can change without touching the menu's code.
    registry.screens().Register("DefaultStoreManager", "menu/DefaultStoreManager.json",
                                ScreenRole::Store);
    // Looked up by role, so both extensions follow whichever screen the framework has registered
    // as its main menu.
    const std::string& mainMenu = registry.screens().NameOf(ScreenRole::MainMenu);
    registry.screens().Extend(mainMenu, "menu/MainMenuExtension.json");
    // The framework's menu buttons play their entrance each time they appear.
    registry.screens().Extend(mainMenu, [](ScreenBuild& build) {
        // The names must match those in the framework's main menu. StoreButton is not among them
        // and gets no entrance from here.
        for (const char* name : {"StoryModeButton", "FightModeButton", "OptionButton",
                                 "CreditsButton", "ExitButton"}) {
            GameObject* button = build.root->FindChild(name);
            if (button == nullptr) {
                // A button renamed in the framework's menu stops the build with its name in the
                // message, where skipping it would just lose the animation unnoticed.
                throw std::logic_error(std::string("the main menu has no ") + name);
            }
            // Added to the button itself and not to the root, because the behaviour looks for the
            // animator on its own object and reacts to that object being enabled.
            button->AddBehaviour<ButtonsFirstAnimation>();
        }
    });
}

}  // namespace fd
