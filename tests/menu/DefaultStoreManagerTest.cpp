/*
 * Runs the store screen inside a whole game and reads back label texts, slider values, portraits
 * and panel visibility. The wallet exists twice, in the game manager's memory and in its file, and
 * the tests set the two apart to tell which one a step shows: showing the screen and pressing a
 * card reload the file, while the tabs show memory. Roster entries are edited in place, before or
 * after showing, to tell lookups by name from lookups by index. ShowStore comes first in each
 * check, because the widgets are looked up on the shown screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/FighterStockData.h"
#include "menu/DefaultStoreManager.h"
#include "menu/MenuFixture.h"
#include "platform/framework/FighterArt.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/screens/FighterPortrait.h"

namespace fd::test {
namespace {

constexpr const char* kStore = "DefaultStoreManager";

class StoreTest : public MenuFixture {
  protected:
    DefaultStoreManager& store() { return *Find(kStore)->GetBehaviour<DefaultStoreManager>(); }
    std::string Text(const std::string& path) { return Widget<Label>(path)->text; }
    void ShowStore() {
        framework->screenFlow().Show(ScreenRole::Store);
        ASSERT_TRUE(Await(kStore));
    }
};

TEST_F(StoreTest, ShowingReloadsTheWalletAndFillsEveryLabel) {
    // A fuse elsewhere: the file holds the new wallet, memory still the old one.
    manager().SetGold(900);
    manager().SetEnergy(40);
    manager().SaveData();
    // Memory now says 99 and the file 40, so a label reading 40 proves that showing the screen
    // loaded the file.
    manager().SetEnergy(99);
    roster()[0]->currentLevel = 3;
    // 50 of the 200 points needed puts the slider at 50 / 200 = 0.25.
    roster()[0]->currentXP = 50;
    roster()[0]->XPForNextLevel = 200;
    roster()[4]->energyNeededToFuse = 50000;
    ShowStore();
    EXPECT_EQ(Text("coin"), "900");
    EXPECT_EQ(Text("energy"), "40");
    EXPECT_EQ(Text("selectedFighter"), roster()[0]->characterName);
    EXPECT_EQ(Text("level"), "3");
    EXPECT_FLOAT_EQ(Widget<Slider>("xpSlider")->value(), 0.25f);
    EXPECT_EQ(Text("buyShaktiFuse"), "50000");
    for (std::size_t i = 0; i < 10; ++i) {
        const std::string name = "buy" + std::string(kRosterNames[i]) + "Fuse";
        EXPECT_EQ(Text(name), std::to_string(roster()[i]->energyNeededToFuse)) << name;
        // Each card shows its fighter's portrait.
        const std::string portrait = std::string(kRosterNames[i]) + "Portrait";
        ASSERT_NE(roster()[i]->figure, nullptr);
        EXPECT_EQ(Widget<FighterPortrait>(portrait)->art(), FighterArt::For(roster()[i]->figure))
            << portrait;
    }
    // The panels keep what the scene gave them.
    EXPECT_TRUE(Shown("characterPanel"));
    EXPECT_FALSE(Shown("IAPPanel"));
}

TEST_F(StoreTest, AFighterMissingFromTheRosterKeepsTheScenesText) {
    // The cards are filled by name: with entry 2 renamed, no fighter answers to Flins, so its
    // label and portrait stay as they were while the other cards are still filled.
    roster()[2]->characterName = "Somebody";
    ShowStore();
    EXPECT_EQ(Text("buyFlinsFuse"), "-");
    EXPECT_EQ(Widget<FighterPortrait>("FlinsPortrait")->art(), nullptr);
    EXPECT_EQ(Text("buyZahakFuse"), std::to_string(roster()[0]->energyNeededToFuse));
}

TEST_F(StoreTest, CardHandlersShowTheirFixedRosterEntryWhateverItsName) {
    ShowStore();
    // Entry 0 already carries this name, so a lookup by name could land there; level 7 and 30 / 40
    // = 0.75 show that the handler goes by index 9.
    roster()[9]->characterName = "Zahak";
    roster()[9]->currentLevel = 7;
    roster()[9]->currentXP = 30;
    roster()[9]->XPForNextLevel = 40;
    manager().SetGold(5);
    Tap("OnClickVodidavCard");
    EXPECT_EQ(Text("selectedFighter"), "Zahak");
    EXPECT_EQ(Text("level"), "7");
    EXPECT_FLOAT_EQ(Widget<Slider>("xpSlider")->value(), 0.75f);
    // The handler reloads the wallet file first.
    EXPECT_EQ(Text("coin"), std::to_string(SavedWallet().gold));
    Tap("OnClickRainaCard");
    EXPECT_EQ(Text("level"), std::to_string(roster()[1]->currentLevel));
}

TEST_F(StoreTest, ACardHandlerWithoutItsRosterEntryChangesNothingAndSaysSo) {
    ShowStore();
    // Leaves indices 0 to 2, so the handler's fixed index 9 is out of range. The dash set next
    // would be overwritten by any refresh.
    store().characters.resize(3);
    Widget<Label>("level")->text = "-";
    store().OnClickVodidavCard();
    EXPECT_EQ(Text("level"), "-");
    EXPECT_TRUE(Log::Contains("no roster entry 9"));
}

TEST_F(StoreTest, TabsSwitchPanelsAndShowTheWalletInMemory) {
    ShowStore();
    manager().SetGold(1234);  // not saved: the tabs do not reload
    Tap("OnTouchIAP");
    EXPECT_FALSE(Shown("characterPanel"));
    EXPECT_FALSE(Shown("characterSelection"));
    EXPECT_TRUE(Shown("IAPPanel"));
    EXPECT_TRUE(Shown("IAPSelection"));
    EXPECT_EQ(Text("coin"), "1234");
    manager().SetEnergy(77);
    Tap("OnTouchCharacters");
    EXPECT_TRUE(Shown("characterPanel"));
    EXPECT_TRUE(Shown("characterSelection"));
    EXPECT_FALSE(Shown("IAPPanel"));
    EXPECT_FALSE(Shown("IAPSelection"));
    EXPECT_EQ(Text("energy"), "77");
}

TEST_F(StoreTest, EachBuyPressHidesTheMessageTwoSecondsLater) {
    ShowStore();
    Tap("OnTouchIAP");
    Tap("IAPBuy");  // the press lands in the tap's second frame
    EXPECT_TRUE(Shown("MessagePanel"));
    // A tap takes two frames, so the wait is shortened by 2/60 s to put the second press 1 s after
    // the first. The next wait ends about 1.92 s after the first press, just before its routine
    // hides the panel.
    Run(1.0 - 2.0 / 60.0);
    Tap("IAPBuy");
    Run(0.95 - 2.0 / 60.0);
    EXPECT_TRUE(Shown("MessagePanel"));
    Run(0.1);  // 2 s after the first press
    EXPECT_FALSE(Shown("MessagePanel"));
    Run(1.0);  // the second press's routine hides the hidden panel again
    EXPECT_FALSE(Shown("MessagePanel"));
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(StoreTest, BuyingChangesNothingAndBackSavesNothing) {
    ShowStore();
    // Read after the screen is up, so that only buying and going back can make a difference.
    const auto before = ReadFile(walletFile());
    const auto rosterFile = ReadFile(dir.path() + "/CharacterData1.dat");
    const std::int32_t gold = manager().GetGold();
    Tap("OnTouchIAP");
    Tap("IAPBuy");
    Tap("OnBack");
    // Waiting for the main menu lets anything done on leaving the store happen before the files
    // are compared.
    EXPECT_TRUE(Await(framework->screenFlow().NameOf(ScreenRole::MainMenu)));
    EXPECT_EQ(manager().GetGold(), gold);
    EXPECT_EQ(ReadFile(walletFile()), before);
    EXPECT_EQ(ReadFile(dir.path() + "/CharacterData1.dat"), rosterFile);
}

}  // namespace
}  // namespace fd::test
