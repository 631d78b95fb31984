#include <gtest/gtest.h>

#include <string>

#include "menu/DefaultStoreManager.h"
#include "menu/MenuFixture.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd::test {
namespace {

constexpr const char* kStore = "DefaultStoreManager";

class StoreTest : public MenuFixture {
  protected:
    StoreTest() {
        engine.RegisterScene(kStore, [](Engine& e) {
            GameObject& root = ScreenLayout::Root(e, kStore);
            auto& store = root.AddBehaviour<DefaultStoreManager>(*Framework::Instance());
            auto label = [&root](const char* name, const char* text) {
                Label& l = ScreenLayout::AddLabel(root, name, text, {540, 1000}, {100, 50});
                return BehaviourRef<Label>(l.gameObject().ref(), &l);
            };
            auto object = [&root](const char* name, bool shown) {
                GameObject& o = ScreenLayout::AddArea(root, name, {540, 1000}, {100, 50});
                o.SetActive(shown);
                return o.ref();
            };
            store.characterPanel = object("characterPanel", true);
            store.characterSelection = object("characterSelection", true);
            store.IAPPanel = object("IAPPanel", false);
            store.IAPSelection = object("IAPSelection", false);
            store.MessagePanel = object("MessagePanel", false);
            store.coin = label("coin", "-");
            store.energy = label("energy", "-");
            store.level = label("level", "-");
            BehaviourRef<Label>* prices[] = {&store.buyZahakFuse,  &store.buyRainaFuse,
                                             &store.buyFlinsFuse,  &store.buyTaniaFuse,
                                             &store.buyShaktiFuse, &store.buyTulipFuse,
                                             &store.buyTattooFuse, &store.buyImaniFuse,
                                             &store.buyJolieFuse,  &store.buyVodidavFuse};
            for (std::size_t i = 0; i < 10; ++i) {
                const std::string name =
                    std::string("buy") + DefaultStoreManager::kFighterNames[i] + "Fuse";
                *prices[i] = label(name.c_str(), "?");
            }
            Slider& slider = ScreenLayout::AddSlider(root, "xpSlider", {540, 800}, {600, 40});
            store.xpSlider = BehaviourRef<Slider>(slider.gameObject().ref(), &slider);
        });
    }

    DefaultStoreManager& store() { return *Find(kStore)->GetBehaviour<DefaultStoreManager>(); }
    std::string Text(const std::string& path) { return Widget<Label>(path)->text; }
    void ShowStore() {
        engine.LoadScene(kStore);
        store().OnShow();
        Step();
    }
};

TEST_F(StoreTest, ShowingReloadsTheWalletAndFillsEveryLabel) {
    // A fuse elsewhere: the file holds the new wallet, memory still the old one.
    manager().SetGold(900);
    manager().SetEnergy(40);
    manager().SaveData();
    manager().SetEnergy(99);
    roster()[0]->currentLevel = 3;
    roster()[0]->currentXP = 50;
    roster()[0]->XPForNextLevel = 200;
    roster()[4]->energyNeededToFuse = 50000;
    ShowStore();
    EXPECT_EQ(Text("coin"), "900");
    EXPECT_EQ(Text("energy"), "40");
    EXPECT_EQ(Text("level"), "3");
    EXPECT_FLOAT_EQ(Widget<Slider>("xpSlider")->value(), 0.25f);
    EXPECT_EQ(Text("buyShaktiFuse"), "50000");
    for (std::size_t i = 0; i < 10; ++i) {
        const std::string name =
            std::string("buy") + DefaultStoreManager::kFighterNames[i] + "Fuse";
        EXPECT_EQ(Text(name), std::to_string(roster()[i]->energyNeededToFuse)) << name;
    }
    // The panels keep what the scene gave them.
    EXPECT_TRUE(Shown("characterPanel"));
    EXPECT_FALSE(Shown("IAPPanel"));
}

TEST_F(StoreTest, AFighterMissingFromTheRosterKeepsTheScenesText) {
    roster()[2]->characterName = "Somebody";
    ShowStore();
    EXPECT_EQ(Text("buyFlinsFuse"), "?");
    EXPECT_EQ(Text("buyZahakFuse"), std::to_string(roster()[0]->energyNeededToFuse));
}

TEST_F(StoreTest, CardHandlersShowTheirFixedRosterEntryWhateverItsName) {
    ShowStore();
    roster()[9]->characterName = "Zahak";
    roster()[9]->currentLevel = 7;
    roster()[9]->currentXP = 30;
    roster()[9]->XPForNextLevel = 40;
    manager().SetGold(5);
    store().OnClickVodidavCard();
    EXPECT_EQ(Text("level"), "7");
    EXPECT_FLOAT_EQ(Widget<Slider>("xpSlider")->value(), 0.75f);
    // The handler reloads the wallet file first.
    EXPECT_EQ(Text("coin"), std::to_string(SavedWallet().gold));
    store().OnClickRainaCard();
    EXPECT_EQ(Text("level"), std::to_string(roster()[1]->currentLevel));
}

TEST_F(StoreTest, ACardHandlerWithoutItsRosterEntryChangesNothingAndSaysSo) {
    ShowStore();
    store().characters.resize(3);
    Widget<Label>("level")->text = "-";
    store().OnClickVodidavCard();
    EXPECT_EQ(Text("level"), "-");
    EXPECT_TRUE(Log::Contains("no roster entry 9"));
}

TEST_F(StoreTest, TabsSwitchPanelsAndShowTheWalletInMemory) {
    ShowStore();
    manager().SetGold(1234);  // not saved: the tabs do not reload
    store().OnTouchIAP();
    EXPECT_FALSE(Shown("characterPanel"));
    EXPECT_FALSE(Shown("characterSelection"));
    EXPECT_TRUE(Shown("IAPPanel"));
    EXPECT_TRUE(Shown("IAPSelection"));
    EXPECT_EQ(Text("coin"), "1234");
    manager().SetEnergy(77);
    store().OnTouchCharacters();
    EXPECT_TRUE(Shown("characterPanel"));
    EXPECT_TRUE(Shown("characterSelection"));
    EXPECT_FALSE(Shown("IAPPanel"));
    EXPECT_FALSE(Shown("IAPSelection"));
    EXPECT_EQ(Text("energy"), "77");
}

TEST_F(StoreTest, EachBuyPressHidesTheMessageTwoSecondsLater) {
    ShowStore();
    store().IAPBuy();
    EXPECT_TRUE(Shown("MessagePanel"));
    Run(1.0);
    store().IAPBuy();
    Run(0.95);
    EXPECT_TRUE(Shown("MessagePanel"));
    Run(0.1);  // 2 s after the first press
    EXPECT_FALSE(Shown("MessagePanel"));
    Run(1.0);  // the second press's routine hides the hidden panel again
    EXPECT_FALSE(Shown("MessagePanel"));
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(StoreTest, BuyingChangesNothingAndBackSavesNothing) {
    ShowStore();
    const auto before = ReadFile(walletFile());
    const auto rosterFile = ReadFile(dir.path() + "/CharacterData1.dat");
    const std::int32_t gold = manager().GetGold();
    store().IAPBuy();
    store().OnBack();
    EXPECT_TRUE(Await(framework->screens.mainMenu));
    EXPECT_EQ(manager().GetGold(), gold);
    EXPECT_EQ(ReadFile(walletFile()), before);
    EXPECT_EQ(ReadFile(dir.path() + "/CharacterData1.dat"), rosterFile);
}

}  // namespace
}  // namespace fd::test
