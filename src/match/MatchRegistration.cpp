/*
 * Makes the match screens and their behaviours known to the game's registry. RegisterMatch first
 * fills the behaviour catalog, binding setting and operation names to class members, then
 * registers four screens by name, layout file and role. Finally it extends the stage-selection and
 * loading-battle screens with card galleries and a FighterCardLoader, which is wired up in code
 * when such a screen is built.
 */
#include "match/MatchRegistration.h"

#include <string>

#include "core/FighterStockData.h"
#include "match/DefaultCongratulationsScreen.h"
#include "match/DefaultVSModeCharacterSelectionGUI.h"
#include "match/DefaultVictoryScreen.h"
#include "match/FighterCardLoader.h"
#include "match/LevelUpBanner.h"
#include "match/RewardFlash.h"
#include "match/StoryModeLoadingScreen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/framework/GameRegistry.h"

namespace fd {

namespace {

// The strings are the names scene data uses, as in {"type": "LevelUpBanner", "centreY": 860}, and
// are independent of the C++ names: renaming a member is harmless while its string stays, but
// changing a string cuts off the scene files that use it.
void RegisterBehaviours(BehaviourCatalog& catalog) {
    using Panel = DefaultVSModeCharacterSelectionGUI;
    // The casts on the last two operations pick the overloads without parameters; a bare member
    // pointer to an overloaded name would be ambiguous here.
    catalog.Add<Panel>("DefaultVSModeCharacterSelectionGUI")
        .Setting("selectSound", &Panel::selectSound)
        .Setting("cancelSound", &Panel::cancelSound)
        .Setting("player1Card", &Panel::player1Card)
        .Setting("CPUCard", &Panel::CPUCard)
        .Setting("playerPrevButton", &Panel::playerPrevButton)
        .Setting("playerNextButton", &Panel::playerNextButton)
        .Setting("cpuPrevButton", &Panel::cpuPrevButton)
        .Setting("cpuNextButton", &Panel::cpuNextButton)
        .Operation("OnPlayerNext1", &Panel::OnPlayerNext1)
        .Operation("OnPlayerPrev", &Panel::OnPlayerPrev)
        .Operation("OnCPUNext1", &Panel::OnCPUNext1)
        .Operation("OnCPUPrev", &Panel::OnCPUPrev)
        .Operation("OnBack", &Panel::OnBack)
        .Operation("OnFight", &Panel::OnFight)
        .Operation("TrySelectCharacter", static_cast<void (Panel::*)()>(&Panel::TrySelectCharacter))
        .Operation("TryDeselectCharacter",
                   static_cast<void (Panel::*)()>(&Panel::TryDeselectCharacter));

    using Reward = StoryRewardScreen;
    // Registered ahead of the victory and congratulations screens, which name it as their second
    // argument and do not repeat its settings or operations.
    catalog.Add<Reward>("StoryRewardScreen")
        .Setting("sound", &Reward::sound)
        .Setting("music", &Reward::music)
        .Setting("delayBeforePlayingMusic", &Reward::delayBeforePlayingMusic)
        .Setting("delayBeforeLoadingNextScreen", &Reward::delayBeforeLoadingNextScreen)
        .Setting("player1Cards", &Reward::player1Cards)
        .Setting("xpSlider", &Reward::xpSlider)
        .Setting("level", &Reward::level)
        .Setting("coin", &Reward::coin)
        .Setting("energy", &Reward::energy)
        .Setting("rewardText", &Reward::rewardText)
        .Operation("OnNext", &Reward::OnNext)
        .Operation("GoToStore", &Reward::GoToStore)
        .Operation("GoToMainMenu", &Reward::GoToMainMenu);
    // A scene value for `currentCharacter` is just a starting point: LoadPlayer1Card overwrites it
    // as soon as it meets a fighter whose name is in the table.
    catalog.Add<DefaultVictoryScreen>("DefaultVictoryScreen", "StoryRewardScreen")
        .Setting("firstStar", &DefaultVictoryScreen::firstStar)
        .Setting("secondStar", &DefaultVictoryScreen::secondStar)
        .Setting("thirdStar", &DefaultVictoryScreen::thirdStar)
        .Setting("currentCharacter", &DefaultVictoryScreen::currentCharacter);
    // Adds no settings, since the class has no scene fields beyond those of its base.
    catalog.Add<DefaultCongratulationsScreen>("DefaultCongratulationsScreen", "StoryRewardScreen");

    using Loading = StoryModeLoadingScreen;
    catalog.Add<Loading>("StoryModeLoadingScreen")
        .Setting("onLoadSound", &Loading::onLoadSound)
        .Setting("music", &Loading::music)
        .Setting("skippable", &Loading::skippable)
        .Setting("stopPreviousSoundEffectsOnLoad", &Loading::stopPreviousSoundEffectsOnLoad)
        .Setting("delayBeforePlayingMusic", &Loading::delayBeforePlayingMusic)
        .Setting("delayBeforeGoingToNextScreen", &Loading::delayBeforeGoingToNextScreen)
        .Setting("minDelayBeforeSkipping", &Loading::minDelayBeforeSkipping)
        .Setting("player1Name", &Loading::player1Name)
        .Setting("player2Name", &Loading::player2Name)
        .Setting("skipHint", &Loading::skipHint);

    // The galleries can be set from scene data too, though ExtendWithCards below fills them in
    // code.
    catalog.Add<FighterCardLoader>("FighterCardLoader")
        .Setting("player1Cards", &FighterCardLoader::player1Cards)
        .Setting("player2Cards", &FighterCardLoader::player2Cards);
    catalog.Add<LevelUpBanner>("LevelUpBanner")
        .Setting("duration", &LevelUpBanner::duration)
        .Setting("centreY", &LevelUpBanner::centreY);
    catalog.Add<RewardFlash>("RewardFlash")
        .Setting("duration", &RewardFlash::duration)
        .Setting("swell", &RewardFlash::swell)
        .Setting("tint", &RewardFlash::tint);
}

// The cards under a screen's card area, in the name table's order.
CardGallery CardsUnder(GameObject& root, const char* area) {
    // The gallery has one slot per name even when a card or the whole area is missing. An empty
    // reference holds the place, so that later cards keep their index: without the card of name 3,
    // name 4 still sits in slot 4. ShowOnlyCard logs and skips such a slot.
    CardGallery gallery;
    GameObject* parent = root.Find(area);
    for (const std::string_view name : kRosterNames) {
        GameObject* card = parent != nullptr ? parent->FindChild(name) : nullptr;
        gallery.push_back(card != nullptr ? card->ref() : ObjectRef{});
    }
    return gallery;
}

// Ten cards per player and the loader that shows the players' ones, on a framework screen
// with the card areas `player1Cards` and `player2Cards`.
void ExtendWithCards(ScreenRegistry& screens, const std::string& screen) {
    // The two files bring in the cards, so they are added before the lambda that looks those cards
    // up.
    screens.Extend(screen, "match/Player1Cards.json");
    screens.Extend(screen, "match/Player2Cards.json");
    // Captures nothing and takes all it needs from the build passed in, so it can run whenever the
    // screen is built, long after this function has returned. Looking up the cards there ties the
    // references to the objects of that very build.
    screens.Extend(screen, [](ScreenBuild& b) {
        auto& loader = b.root->AddBehaviour<FighterCardLoader>(b.framework);
        loader.player1Cards = CardsUnder(*b.root, "player1Cards");
        loader.player2Cards = CardsUnder(*b.root, "player2Cards");
    });
}

}  // namespace

// The single entry point for this group of screens. Behaviours go in before the screens whose
// layouts refer to them.
void RegisterMatch(GameRegistry& registry) {
    RegisterBehaviours(registry.behaviours());
    ScreenRegistry& screens = registry.screens();
    // The role is what other code asks for: OnFight, for instance, shows
    // ScreenRole::StageSelection without knowing a screen's name.
    screens.Register("DefaultVSModeCharacterSelectionGUI",
                     "match/DefaultVSModeCharacterSelectionGUI.json",
                     ScreenRole::VersusModeSelection);
    screens.Register("StoryModeLoadingScreen", "match/StoryModeLoadingScreen.json",
                     ScreenRole::StoryModeLoading);
    screens.Register("DefaultVictoryScreen", "match/DefaultVictoryScreen.json",
                     ScreenRole::Victory);
    screens.Register("DefaultCongratulationsScreen", "match/DefaultCongratulationsScreen.json",
                     ScreenRole::Congratulations);
    // These two screens are not registered above, so their names are asked for by role. The cards
    // go to the screens the registry names for these roles at this moment, which makes the order
    // relative to their registration matter.
    ExtendWithCards(screens, screens.NameOf(ScreenRole::StageSelection));
    ExtendWithCards(screens, screens.NameOf(ScreenRole::LoadingBattle));
}

}  // namespace fd
