/*
 * Runs the card component inside the test engine and reads its labels back by object path. A test
 * prepares the roster or wallet, creates a card, whose first frame fills the labels, and then
 * drives it through UpdateData, LoadData or OnFuse. Roster and wallet are shared with the game
 * manager, so the fuse tests also check its offsets, its energy and the saved files.
 */
#include <gtest/gtest.h>

#include "cards/CardsFixture.h"
#include "cards/UpdateCardStats.h"
#include "core/SaveRecords.h"

namespace fd {
namespace {

class UpdateCardStatsTest : public test::CardsFixture {
  protected:
    // A card on its own, as another screen would show it; runs the frame that starts it.
    UpdateCardStats& Card(const std::string& fighter, bool wallet = false) {
        GameObject& gallery = engine.CreateObject("Gallery");
        UpdateCardStats& panel = AddCard(gallery, fighter, wallet);
        Step();
        return panel;
    }
};

TEST_F(UpdateCardStatsTest, StartShowsTheFighterOfItsNameAndNoneForAnUnknownName) {
    // Set before the card is created, because the card reads the fighter when it starts.
    roster[3]->fuseLevel = 2;
    roster[3]->lifePoints = 1234;
    Card("Tania");
    EXPECT_EQ(Text("Tania/attackText"), "41");
    EXPECT_EQ(Text("Tania/specialAttackText"), "47");
    EXPECT_EQ(Text("Tania/toughnessText"), "12");
    EXPECT_EQ(Text("Tania/healthPoint"), "1234");
    EXPECT_EQ(Text("Tania/fuseLevel"), "II");
    EXPECT_TRUE(Log::Contains("Tania  Tania"));

    Card("tania");  // names compare exactly
    EXPECT_EQ(Text("tania/attackText"), "");
    EXPECT_EQ(Text("tania/healthPoint"), "");
}

TEST_F(UpdateCardStatsTest, TheWalletShowsOnlyWithBothLabels) {
    SetWallet(1500, 7);
    Card("Zahak", true);
    EXPECT_EQ(Text("Zahak/coin"), "1500");
    EXPECT_EQ(Text("Zahak/energy"), "7");
    UpdateCardStats& one = Card("Raina", true);
    // With one label gone, UpdateData skips the coin label too, so it still reads 1500 although
    // the wallet now holds 99.
    one.energy = {};
    SetWallet(99, 9);
    one.UpdateData();
    EXPECT_EQ(Text("Raina/coin"), "1500");  // left as it was
}

TEST_F(UpdateCardStatsTest, LoadDataShowsWhicheverFighterItIsSent) {
    Card("Zahak");
    roster[9]->lifePoints = 777;
    roster[9]->fuseLevel = 0;  // keeps the label's text
    EXPECT_TRUE(engine.SendMessage(*Find("Gallery/Zahak"), "LoadData", roster[9]));
    EXPECT_EQ(Text("Zahak/healthPoint"), "777");
    // 43 instead of Zahak's 47 shows that the figures are recomputed for the fighter sent, not for
    // the card's own name.
    EXPECT_EQ(Text("Zahak/specialAttackText"), "43");
    EXPECT_EQ(Text("Zahak/fuseLevel"), "I");
    // A pointer to const is a different argument type from the one sent above; LoadData has to
    // accept both.
    const FighterDefinition* constant = roster[1];
    roster[1]->lifePoints = 555;
    engine.SendMessage(*Find("Gallery/Zahak"), "LoadData", constant);
    EXPECT_EQ(Text("Zahak/healthPoint"), "555");
    // An argument that is no fighter is refused with an error; the card stays as it was.
    engine.SendMessage(*Find("Gallery/Zahak"), "LoadData", 42);
    EXPECT_EQ(Text("Zahak/healthPoint"), "555");
    EXPECT_TRUE(Log::Contains("needs a fighter definition"));
}

TEST_F(UpdateCardStatsTest, OnFuseActsOnTheRosterIndexGiven) {
    UpdateCardStats& card = Card("Zahak");
    SetWallet(0, 10);
    // The card belongs to Zahak, yet index 3 is fused and the offset at index 0 stays 0. The fuse
    // uses up all 10 energy, which is why the second call below changes nothing.
    card.OnFuse(3);
    EXPECT_EQ(roster[3]->fuseLevel, 2);
    EXPECT_EQ(roster[3]->lifePoints, 2200);
    EXPECT_EQ(gm().attackOffset[3], 10);
    EXPECT_EQ(gm().healthOffset[3], 1200);
    EXPECT_EQ(gm().attackOffset[0], 0);
    EXPECT_EQ(gm().GetEnergy(), 0);
    // Decoding the roster file proves that the new level was saved, not just changed in memory.
    EXPECT_EQ(DecodeCharacterList(ReadFile(gm().RosterFile())).characterList[3].fuseLevel, 2);
    // The card shows the fused fighter.
    EXPECT_EQ(Text("Zahak/healthPoint"), "2200");
    // Not enough energy: nothing.
    card.OnFuse(3);
    EXPECT_EQ(roster[3]->fuseLevel, 2);
}

TEST_F(UpdateCardStatsTest, OnFuseOutsideTheRosterIsAnErrorThatSpendsNothing) {
    UpdateCardStats& card = Card("Zahak");
    // 50 energy is more than a fuse costs, so only the index can stop these calls.
    SetWallet(0, 50);
    const auto walletBefore = ReadFile(gm().WalletFile());
    // Valid indices end at 9, so -1 and 10 lie just outside either end. The check must run before
    // any energy is taken or the wallet file is rewritten.
    for (std::int32_t no : {-1, 10, INT32_MAX}) {
        SCOPED_TRACE(no);
        EXPECT_THROW(card.OnFuse(no), std::out_of_range);
    }
    EXPECT_EQ(gm().GetEnergy(), 50);
    EXPECT_EQ(ReadFile(gm().WalletFile()), walletBefore);
}

}  // namespace
}  // namespace fd
