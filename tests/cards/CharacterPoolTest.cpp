/*
 * Runs the card collection screen inside a whole game and checks what a press leaves behind:
 * labels, the fighter in the roster, the game manager's wallet and offsets, and the save files.
 * The fixture builds the fighters and opens the screen; the tests then mostly call the pool's
 * button methods directly and read the results from the widgets and the decoded files. Memory and
 * disk are separate here: SetWallet changes both, SetGold and SetEnergy alone change memory, and
 * several tests depend on that difference. The last tests tap through the neighbouring screens
 * instead.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "cards/CardsFixture.h"
#include "cards/CharacterPool.h"
#include "core/SaveRecords.h"
#include "platform/engine/Log.h"

namespace fd {
namespace {

using test::Blow;

// Gives these tests a suite name of their own; setup and helpers come from CardsFixture.
class CharacterPoolTest : public test::CardsFixture {};

// The expected figures follow from the base fighter. Attack is the mean hit damage of moves 0 to
// 11, 490 / 12 = 40.8, shown as 41. Special attack is the mean of moves 12 to 14, 140 / 3 = 46.7,
// shown as 47. Toughness is maxToughness less the rounded mean block damage, 20 - 8 = 12.
TEST_F(CharacterPoolTest, StartShowsTheFirstFighterAndItsCardOnly) {
    SetWallet(1500, 7);
    OpenPool();
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"Zahak"});
    EXPECT_EQ(Text("CharacterPool/characterName"), "Zahak");
    EXPECT_EQ(Text("walletBar/coin"), "1500");
    EXPECT_EQ(Text("walletBar/energy"), "7");
    EXPECT_EQ(Text("characterLevel"), "1");
    EXPECT_EQ(Text("hoverLevel"), "1");
    EXPECT_EQ(Text("characterCurrentXP"), "0/200");
    EXPECT_EQ(Text("characterHealthPoints"), "1000");
    EXPECT_EQ(Text("characterFuseLevel"), "I");
    EXPECT_EQ(Text("characterFuseGold"), "10000");
    EXPECT_EQ(Text("characterAttackBaseDamage"), "41");
    EXPECT_EQ(Text("characterSpecialAttackDamage"), "47");
    EXPECT_EQ(Text("characterToughness"), "12");
    EXPECT_EQ(Text("hoverOverall"), "59");
    EXPECT_EQ(Text("characterDesc"), "Zahak fights.");
    EXPECT_EQ(Text("buyAttack"), "2000");
    EXPECT_EQ(Text("buyEnergyFuse"), "10");
    EXPECT_EQ(roster[0]->overall, 59);  // written on showing, even with nothing changed
    // The field holds the sum of the block damage over the twelve normal moves, not the figure 12
    // on the label.
    EXPECT_FLOAT_EQ(pool->toughness, 90.0f);
    // The card shown was sent "LoadData": its panel shows the same fighter.
    EXPECT_EQ(Text("Zahak/attackText"), "41");
    EXPECT_EQ(Text("Zahak/fuseLevel"), "I");
}

// The pool is added by hand instead of from the scene file, with one label assigned and no cards.
// It has to name the unassigned members in the log and carry on without them.
TEST_F(CharacterPoolTest, AScreenBuiltWithoutSomeLabelsNamesThemAndShowsTheRest) {
    GameObject& root = engine.CreateObject("BarePool");
    auto& bare = root.AddBehaviour<CharacterPool>(*framework);
    bare.characterName = AddLabel(root, "characterName");
    Step();
    EXPECT_TRUE(Log::Contains("no object assigned to characterFuseLevel"));
    EXPECT_TRUE(Log::Contains("coin, xpSlider; those stay blank"));
    EXPECT_EQ(bare.characterName->text, "");  // no cards: nobody to show
}

TEST_F(CharacterPoolTest, PagingStopsAtBothEndsWithExactlyOneCardShown) {
    roster[1]->currentXP = 50.0f;
    roster[1]->fuseLevel = 3;
    OpenPool();
    // The button that would page past an end is drawn dimmed.
    auto dimmed = [&]() {
        return std::pair{Widget<Button>("OnPrev")->dimmed, Widget<Button>("OnNext")->dimmed};
    };
    EXPECT_EQ(dimmed(), std::pair(true, false));
    pool->OnPrev();
    EXPECT_EQ(pool->currentCharacter, 0);
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"Zahak"});
    pool->OnNext();
    EXPECT_EQ(dimmed(), std::pair(false, false));
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"Raina"});
    EXPECT_EQ(Text("characterName"), "Raina");
    EXPECT_EQ(Text("characterFuseLevel"), "III");
    // The slider takes a fraction, not points: 50 of 200 is 0.25.
    EXPECT_FLOAT_EQ(Widget<Slider>("xpSlider")->value(), 0.25f);
    // Twelve presses from index 1 would lead to 13; the index has to stop at 9, the last of ten
    // fighters.
    for (int i = 0; i < 12; ++i) pool->OnNext();
    EXPECT_EQ(pool->currentCharacter, 9);
    EXPECT_EQ(dimmed(), std::pair(false, true));
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"Vodidav"});
    // Vodidav has one special attack of 50 and two of 40: 130 / 3 = 43.3, shown as 43.
    EXPECT_EQ(Text("characterSpecialAttackDamage"), "43");
    pool->OnPrev();
    pool->OnPrev();
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"Imani"});
    EXPECT_EQ(Text("characterName"), "Imani");
    EXPECT_EQ(Text("Imani/healthPoint"), "1000");
}

// The screen opens on Zahak, whose fuse level 1 writes "I". Raina's 0 has no numeral, so the text
// of the fighter shown before stays in place.
TEST_F(CharacterPoolTest, AFuseLevelOutsideOneToThreeKeepsTheLabel) {
    roster[1]->fuseLevel = 0;
    OpenPool();
    EXPECT_EQ(Text("characterFuseLevel"), "I");
    pool->OnNext();
    EXPECT_EQ(Text("characterFuseLevel"), "I");
}

// --- purchases ---

struct UpgradeCase {
    const char* name;
    void (*operation)(CharacterPool&);
    // Pointers to members, so that one loop can follow a button to its price in the roster, the
    // same price in the decoded save file and its array of offsets, indexed by fighter.
    std::int32_t FighterDefinition::*price;
    std::int32_t Characters::*savedPrice;
    StatOffsets GameManager::*offset;
    // What one purchase adds to the offset: 2 for three of the stats, 100 life points for health.
    std::int32_t offsetStep;
};

// A new upgrade button needs a row here to be covered by both the success test and the
// one-gold-short test.
const UpgradeCase kUpgrades[] = {
    {"attack", [](CharacterPool& p) { p.OnUpgradeAttack(); },
     &FighterDefinition::goldNeededToUpgradeAttack, &Characters::goldNeededToUpgradeAttack,
     &GameManager::attackOffset, 2},
    {"special", [](CharacterPool& p) { p.OnUpgradeSpecialAttack(); },
     &FighterDefinition::goldNeededToUpgradeSpecialAttack,
     &Characters::goldNeededToUpgradeSpecialAttack, &GameManager::specialAttackOffset, 2},
    {"toughness", [](CharacterPool& p) { p.OnUpgradeToughness(); },
     &FighterDefinition::goldNeededToUpgradeToughness, &Characters::goldNeededToUpgradeToughness,
     &GameManager::toughnessOffset, 2},
    {"health", [](CharacterPool& p) { p.OnUpgradeHP(); }, &FighterDefinition::goldNeededToUpgradeHP,
     &Characters::goldNeededToUpgradeHP, &GameManager::healthOffset, 100},
};

// Two purchases per row: 6000 gold pays 2000 and then the doubled 4000, leaving 0, so the second
// press also proves that the new price is the one charged.
TEST_F(CharacterPoolTest, EachPurchasePaysDoublesItsPriceBooksItsOffsetAndSaves) {
    OpenPool();
    // Two pages on to roster[2], so that a price or offset written to index 0 by mistake would
    // show.
    pool->OnNext();
    pool->OnNext();
    for (const UpgradeCase& c : kUpgrades) {
        SCOPED_TRACE(c.name);
        SetWallet(6000, 0);
        gm().*c.offset = {};
        FighterDefinition& f = *roster[2];
        f.*c.price = 2000;
        // Without this the eight purchases of the loop would collect 8 x 25 = 200 experience, and
        // the last one would level the fighter up and add a bonus to the figures below.
        f.currentXP = 0.0f;
        audio.Clear();
        c.operation(*pool);
        EXPECT_EQ(gm().GetGold(), 4000);
        EXPECT_EQ(DecodeGameCurrency(WalletBytes()).gold, 4000);
        EXPECT_EQ(f.*c.price, 4000);
        EXPECT_EQ((gm().*c.offset)[2], c.offsetStep);
        EXPECT_EQ(f.currentXP, 25.0f);
        EXPECT_EQ(SoundsPlayed("purchase"), 1U);
        // Decoded from the file rather than read from memory, which proves that the purchase is on
        // disk by the time the call returns.
        const Characters saved = DecodeCharacterList(RosterBytes()).characterList[2];
        EXPECT_EQ(saved.*c.savedPrice, 4000);
        // The screen shows the new price at once.
        c.operation(*pool);
        EXPECT_EQ(f.*c.price, 8000);
        EXPECT_EQ(gm().GetGold(), 0);
    }
    // The stat changes of the four upgrades, two purchases each.
    FighterDefinition& f = *roster[2];
    // Two steps of 2 raise the hits, 30 to 34 and 50 to 54. Toughness works the other way and
    // lowers block damage, 5 to 1.
    EXPECT_EQ(Blow(f, 0).hitDamage, 34.0f);
    EXPECT_EQ(Blow(f, 12).hitDamage, 54.0f);
    EXPECT_EQ(Blow(f, 14).hitDamage, 44.0f);
    EXPECT_EQ(Blow(f, 0).blockDamage, 1.0f);
    // The toughness upgrade leaves the block damage of this special attack alone.
    EXPECT_EQ(Blow(f, 12).blockDamage, 30.0f);
    EXPECT_EQ(f.lifePoints, 1200);
    // (490 + 12 x 4) / 12 = 44.8, shown as 45.
    EXPECT_EQ(Text("characterAttackBaseDamage"), "45");
    EXPECT_EQ(Text("buyHP"), "8000");
    // Nothing of another fighter moved.
    EXPECT_EQ(Blow(*roster[1], 0).hitDamage, 30.0f);
    EXPECT_EQ(gm().attackOffset[1], 0);
}

TEST_F(CharacterPoolTest, GoldExactlyThePriceIsEnoughAndOneShortChangesNothing) {
    OpenPool();
    for (const UpgradeCase& c : kUpgrades) {
        SCOPED_TRACE(c.name);
        SetWallet(1999, 3);
        // Taken after SetWallet, which saves too, so that the comparison is about the refused
        // press alone.
        const auto walletBefore = WalletBytes();
        const auto rosterBefore = RosterBytes();
        const FighterDefinition before = *roster[0];
        audio.Clear();
        c.operation(*pool);
        EXPECT_EQ(gm().GetGold(), 1999);
        EXPECT_EQ(roster[0]->*c.price, 2000);
        EXPECT_EQ((gm().*c.offset)[0], 0);
        EXPECT_EQ(roster[0]->lifePoints, before.lifePoints);
        EXPECT_EQ(roster[0]->currentXP, before.currentXP);
        EXPECT_EQ(WalletBytes(), walletBefore);
        EXPECT_EQ(RosterBytes(), rosterBefore);
        EXPECT_EQ(SoundsPlayed("purchase"), 0U);

        // One gold more and the same press goes through: the balance may drop to exactly 0.
        SetWallet(2000, 3);
        c.operation(*pool);
        EXPECT_EQ(gm().GetGold(), 0);
        EXPECT_EQ(roster[0]->*c.price, 4000);
    }
}

// The file holds 0 and memory 100000. The purchase loads the file before it tests the balance, so
// the gold in memory is lost and the press is refused. Code that changes the wallet has to save it
// before a purchase, or the change disappears.
TEST_F(CharacterPoolTest, APurchaseReadsTheWalletFileFirst) {
    OpenPool();
    SetWallet(0, 0);
    gm().SetGold(100000);  // in memory only: the purchase re-reads the file
    pool->OnUpgradeAttack();
    EXPECT_EQ(gm().GetGold(), 0);
    EXPECT_EQ(roster[0]->goldNeededToUpgradeAttack, 2000);
}

// A cap is compared with the whole number on the label, not with the exact average behind it. Each
// row first sets the cap one below the figure and then equal to it.
TEST_F(CharacterPoolTest, CapsTestTheDisplayedFigureEqualPassesOneAboveRefuses) {
    struct Case {
        const char* name;
        void (*operation)(CharacterPool&);
        std::int32_t FighterDefinition::*cap;
        std::int32_t shown;  // the figure the base fighter shows
    };
    const Case cases[] = {
        {"attack", [](CharacterPool& p) { p.OnUpgradeAttack(); }, &FighterDefinition::maxAttack,
         41},
        {"special", [](CharacterPool& p) { p.OnUpgradeSpecialAttack(); },
         &FighterDefinition::maxSpecialAttackPower, 47},
        {"toughness", [](CharacterPool& p) { p.OnUpgradeToughness(); },
         &FighterDefinition::maxToughness, 12},
        {"health", [](CharacterPool& p) { p.OnUpgradeHP(); }, &FighterDefinition::maxHP, 1000},
    };
    OpenPool();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FighterDefinition& f = *roster[0];
        // Undoes the 100000 that the toughness row leaves behind, as this value is part of the
        // toughness figure and not just a cap.
        f.maxToughness = 20;
        if (c.cap == &FighterDefinition::maxToughness) {
            // The toughness figure is maxToughness - 8: raise the block damage instead so the
            // figure sits one above the cap.
            for (std::size_t i = 0; i < 12; ++i) Blow(f, i).blockDamage = 0.0f;
            Blow(f, 0).blockDamage = -18.0f;  // average -1.5 rounds to -2: figure 22 > 20
        } else {
            f.*c.cap = c.shown - 1;
        }
        // The reset also puts price and experience back to 2000 and 0, so the purchase that ended
        // the previous row does not shift the numbers of this one.
        pool->OnBaseStats();  // refresh the labels the test reads (resets the moves too)
        if (c.cap == &FighterDefinition::maxToughness) {
            for (std::size_t i = 0; i < 12; ++i) Blow(f, i).blockDamage = 0.0f;
            Blow(f, 0).blockDamage = -18.0f;
            // Paging away and back redraws the labels without another reset of the moves just set.
            pool->OnNext();
            pool->OnPrev();
            ASSERT_EQ(Text("characterToughness"), "22");
            // The label keeps its 22, since changing the field redraws nothing; the cap is now 21,
            // one below it.
            f.maxToughness = 21;
        }
        SetWallet(10000, 0);
        c.operation(*pool);
        EXPECT_EQ(gm().GetGold(), 10000) << "one above the cap is refused";
        if (c.cap == &FighterDefinition::maxToughness) {
            f.maxToughness = 22;
        } else {
            f.*c.cap = c.shown;
        }
        c.operation(*pool);
        EXPECT_EQ(gm().GetGold(), 8000) << "equal to the cap passes";
        f.*c.cap = 100000;
    }
}

// The averages run 7.5, 5.5, 3.5, 1.5, -0.5, -2.5. Halves round to the even neighbour, giving 8,
// 6, 4, 2, 0 and -2, and 20 less those gives the figures 12, 14, 16, 18, 20 and 22. The fifth
// purchase is allowed at 20, equal to the cap; the sixth meets 22 and is refused. Rounding halves
// away from zero would turn -0.5 into -1, show 21 and stop one purchase earlier.
TEST_F(CharacterPoolTest, ToughnessIsAcceptedWhileTheAverageBlockDamageRoundsToZeroOrMore) {
    OpenPool();
    SetWallet(INT32_MAX, 0);
    FighterDefinition& f = *roster[0];
    f.maxLevel = 1;  // no level-up bonus in the way
    int bought = 0;
    for (int i = 0; i < 10; ++i) {
        const std::int32_t gold = gm().GetGold();
        pool->OnUpgradeToughness();
        // An unchanged balance marks the refusal, because an accepted purchase costs gold.
        if (gm().GetGold() == gold) break;
        ++bought;
    }
    // 7.5 average: 4 purchases reach -0.5 (figure 20, still accepted), the 5th -2.5 (22).
    EXPECT_EQ(bought, 5);
    EXPECT_EQ(Text("characterToughness"), "22");
    EXPECT_TRUE(Log::Contains("Outside if"));
    EXPECT_TRUE(Log::Contains("Inside if"));
}

TEST_F(CharacterPoolTest, ExperienceLevelsUpAtMostOncePerPurchaseWithItsBonus) {
    OpenPool();
    FighterDefinition& f = *roster[0];
    // These caps are moved out of reach, so that the repeated purchases below are not refused and
    // experience decides the outcome.
    f.maxAttack = f.maxSpecialAttackPower = f.maxHP = 1000000;
    SetWallet(INT32_MAX, 0);
    // Seven purchases at 25 experience reach 175 of 200, and 100 life points apiece give 1700.
    for (int i = 0; i < 7; ++i) pool->OnUpgradeHP();
    EXPECT_EQ(f.currentXP, 175.0f);
    EXPECT_EQ(f.currentLevel, 1);
    EXPECT_EQ(f.lifePoints, 1700);
    pool->OnUpgradeHP();  // 200 of 200: level 2, 100 + 100 life points
    EXPECT_EQ(f.currentLevel, 2);
    EXPECT_EQ(f.currentXP, 0.0f);
    EXPECT_EQ(f.XPForNextLevel, 400.0f);
    EXPECT_EQ(f.lifePoints, 1900);
    // Eight purchases of 100 and the bonus of 100. The other three offsets hold the bonus of 2
    // alone, as nothing was bought for them.
    EXPECT_EQ(gm().healthOffset[0], 900);
    EXPECT_EQ(gm().attackOffset[0], 2);
    EXPECT_EQ(gm().specialAttackOffset[0], 2);
    EXPECT_EQ(gm().toughnessOffset[0], 2);
    EXPECT_EQ(Blow(f, 0).hitDamage, 32.0f);
    EXPECT_EQ(Blow(f, 14).hitDamage, 42.0f);
    EXPECT_EQ(Blow(f, 0).blockDamage, 3.0f);
    EXPECT_EQ(Text("characterLevel"), "2");
    EXPECT_EQ(Text("characterCurrentXP"), "0/400");

    // 190 of 200 carries 15 over; a surplus of several thresholds still levels up once.
    f.currentXP = 190.0f;
    f.XPForNextLevel = 200.0f;
    pool->OnUpgradeAttack();
    EXPECT_EQ(f.currentXP, 15.0f);
    EXPECT_EQ(f.XPForNextLevel, 400.0f);
    EXPECT_EQ(f.currentLevel, 3);
    f.currentXP = 5000.0f;
    pool->OnUpgradeAttack();
    EXPECT_EQ(f.currentLevel, 4);
    // 5000 + 25 - 400 = 4625: one threshold is taken off, and the rest stays although it would
    // cover more levels.
    EXPECT_EQ(f.currentXP, 4625.0f);

    // At the top level a purchase still costs and adds experience, without a bonus.
    f.currentLevel = f.maxLevel;
    const std::int32_t life = f.lifePoints;
    const std::int32_t gold = gm().GetGold();
    pool->OnUpgradeSpecialAttack();
    EXPECT_EQ(f.currentLevel, f.maxLevel);
    EXPECT_EQ(f.currentXP, 4650.0f);
    EXPECT_EQ(f.lifePoints, life);
    EXPECT_LT(gm().GetGold(), gold);
    // The roster file holds the final state.
    const Characters saved = DecodeCharacterList(RosterBytes()).characterList[0];
    EXPECT_EQ(saved.currentLevel, f.maxLevel);
    // The offsets live in the game manager but are saved inside the fighter's record, so both have
    // to agree after a purchase.
    EXPECT_EQ(saved.attackOffset, gm().attackOffset[0]);
}

TEST_F(CharacterPoolTest, TheLevelUpBonusSavesTheRosterItself) {
    OpenPool();
    const auto before = RosterBytes();
    // Called without a purchase around it, the bonus still writes the roster file. Inside a
    // purchase that save must not become a second write, which the save-watching test checks.
    pool->UpgradeStats(*roster[0]);
    EXPECT_NE(RosterBytes(), before);
    EXPECT_EQ(DecodeCharacterList(RosterBytes()).characterList[0].lifePoints, 1100);
}

// The save files as they are put in place: each save renames a whole new file over the old.
class SaveWatch {
  public:
    // IN_NONBLOCK lets Saved return once the queue is empty; a blocking descriptor would hang the
    // test when nothing was written.
    explicit SaveWatch(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK)) {
        // The creations of the new files keep two saves of one file from being merged into
        // one event.
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    // Closing the descriptor also drops its watch.
    ~SaveWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;
    bool ok() const { return fd_ >= 0; }
    // The names put in place since the last call, in order.
    std::vector<std::string> Saved() {
        // Reading drains the kernel's queue, so a call whose result is ignored serves to discard
        // the events of earlier steps.
        std::vector<std::string> names;
        // Events are read in place through a cast pointer, so the buffer needs the alignment of
        // inotify_event.
        alignas(inotify_event) char buf[4096];
        ssize_t n;
        // On an empty queue read returns -1, which ends the loop.
        while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                // Creations are skipped; the rename is the moment at which the new file takes the
                // place of the old one.
                if ((e->mask & IN_MOVED_TO) != 0 && e->len > 0) names.emplace_back(e->name);
                // Records vary in length: a fixed header followed by len bytes of padded name, so
                // the step has to count both.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return names;
    }

  private:
    int fd_;
};

TEST_F(CharacterPoolTest, APurchaseSavesTheWalletAndTheRosterTogetherOnceEvenOnALevelUp) {
    OpenPool();
    SetWallet(10000, 0);
    SaveWatch watch(std::filesystem::path(gm().RosterFile()).parent_path().string());
    ASSERT_TRUE(watch.ok());
    // The journal is put in place before either target, then the wallet, then the roster.
    // Comparing the whole list fails on a missing file, on a second write of one, and on another
    // order.
    const std::vector<std::string> together = {"saves.journal", "Data.dat", "CharacterData1.dat"};
    FighterDefinition& f = *roster[0];
    pool->OnUpgradeAttack();
    EXPECT_EQ(watch.Saved(), together);
    // 25 short of the threshold, so the purchase's own 25 reaches it exactly and the bonus's
    // roster save falls inside the purchase.
    f.currentXP = f.XPForNextLevel - 25.0f;
    pool->OnUpgradeAttack();
    EXPECT_EQ(f.currentLevel, 2);
    EXPECT_EQ(watch.Saved(), together);
    EXPECT_FALSE(std::filesystem::exists(gm().JournalFile()));
    // A refusal writes nothing.
    SetWallet(0, 0);
    // Drops the events of SetWallet's own save, which would otherwise look like a write by the
    // refused presses.
    watch.Saved();
    pool->OnUpgradeAttack();
    pool->OnClickFuse();
    EXPECT_TRUE(watch.Saved().empty());
}

// Fails the next write of the roster with a full disk, after the wallet was already replaced.
bool failRosterWrite = false;
void FailTheRosterWrite(const char* step, const std::string& path) {
    if (failRosterWrite && std::string_view(step) == "create" &&
        path.ends_with("/CharacterData1.dat")) {
        // Cleared before the throw, so that a single write fails and later writes of the roster,
        // undoing included, go through.
        failRosterWrite = false;
        throw IoError(path + ": cannot create temporary file: No space left on device", ENOSPC);
    }
}

TEST_F(CharacterPoolTest, APurchaseWhoseSaveFailsIsUndoneOnDiskAndOnScreen) {
    OpenPool();
    SetWallet(5000, 4);
    FighterDefinition& f = *roster[0];
    // A copy, since the purchase edits the roster's own object and has to be measured against the
    // values from before.
    FighterDefinition before = f;
    const auto rosterBefore = RosterBytes();
    SetFileStepHook(FailTheRosterWrite);
    failRosterWrite = true;
    pool->OnUpgradeAttack();
    pool->OnClickFuse();
    // The hook is set for the whole process and would otherwise stay in force for the retry below
    // and the tests that follow.
    SetFileStepHook(nullptr);
    // The wallet file is replaced before the roster write fails, so 5000 here means that the old
    // wallet was put back.
    EXPECT_EQ(DecodeGameCurrency(WalletBytes()).gold, 5000);
    EXPECT_EQ(DecodeGameCurrency(WalletBytes()).energy, 4);
    EXPECT_EQ(RosterBytes(), rosterBefore);
    EXPECT_FALSE(std::filesystem::exists(gm().JournalFile()));
    // Memory is rolled back as well. Gold, offset, price, moves and experience belong to one
    // purchase and have to return together, or the next save would write a half-made one.
    EXPECT_EQ(gm().GetGold(), 5000);
    EXPECT_EQ(gm().attackOffset[0], 0);
    EXPECT_EQ(f.goldNeededToUpgradeAttack, before.goldNeededToUpgradeAttack);
    EXPECT_EQ(Blow(f, 0).hitDamage, Blow(before, 0).hitDamage);
    EXPECT_EQ(f.currentXP, before.currentXP);
    EXPECT_EQ(Text("walletBar/coin"), "5000");
    EXPECT_EQ(Text("buyAttack"), "2000");
    EXPECT_EQ(gm().failedSaves(), 1);  // the fuse could not pay: nothing to save
    EXPECT_EQ(gm().saveFailure().reason, "The device is full.");
    // Once the disk has room again the same purchase goes through.
    pool->OnUpgradeAttack();
    EXPECT_EQ(DecodeGameCurrency(WalletBytes()).gold, 3000);
    EXPECT_EQ(DecodeCharacterList(RosterBytes()).characterList[0].goldNeededToUpgradeAttack, 4000);
}

TEST_F(CharacterPoolTest, ADamagedWalletLeavesTheScreenWorkingWithAnEmptyWallet) {
    const std::string_view damaged = "not a wallet";
    WriteFileDurably(gm().WalletFile(), damaged);
    // As the start found it: logged, kept for the next save to move aside, play on 0 and 0.
    EXPECT_THROW(gm().LoadData(), std::exception);
    gm().SetGold(0);
    gm().SetEnergy(0);
    OpenPool();
    EXPECT_EQ(Text("characterName"), "Zahak");
    EXPECT_EQ(Text("walletBar/coin"), "0");
    // A reward (as a victory pays) and then a purchase go through.
    ASSERT_TRUE(gm().Transact([&] {
        gm().SetGold(5000);
        gm().SaveData();
    }));
    // Purchases read the wallet file first, so this works because the reward's save has already
    // replaced the damaged file with a readable one.
    pool->OnUpgradeAttack();
    EXPECT_EQ(DecodeGameCurrency(WalletBytes()).gold, 3000);
    EXPECT_EQ(Text("walletBar/coin"), "3000");
    // The unreadable bytes survive unchanged under a second name instead of being overwritten.
    const auto kept = ReadFile(gm().WalletFile() + ".corrupt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged);
}

TEST_F(CharacterPoolTest, ResetToBaseStatsWritesTheFixedValuesAndSavesNothing) {
    OpenPool();
    // Both ends of the roster, because a reset gives Vodidav other special attacks than Zahak.
    for (std::size_t i : {std::size_t{0}, std::size_t{9}}) {
        FighterDefinition& f = *roster[i];
        // 99 occurs nowhere in the base values, so a blow that the reset misses stands out.
        for (auto& m : f.moveSets[0].attackMoves) {
            for (auto& h : m.hits) h = Hit{{99.0f, 99.0f}};
            for (auto& p : m.projectiles) p = Projectile{{99.0f, 99.0f}};
        }
        f.lifePoints = 5000;
        f.fuseLevel = 3;
        f.goldNeededToUpgradeAttack = 64000;
        f.currentXP = 30.0f;
        f.XPForNextLevel = 800.0f;
        f.currentLevel = 4;
        f.maxAttack = 77;
    }
    gm().attackOffset[0] = 6;
    const auto rosterBefore = RosterBytes();
    pool->OnBaseStats();
    FighterDefinition& z = *roster[0];
    EXPECT_EQ(Text("characterAttackBaseDamage"), "41");
    EXPECT_EQ(Text("characterSpecialAttackDamage"), "47");
    EXPECT_EQ(Text("hoverOverall"), "59");
    EXPECT_EQ(Text("buyAttack"), "2000");
    EXPECT_EQ(Text("characterFuseLevel"), "I");
    EXPECT_EQ(z.lifePoints, 1000);
    EXPECT_EQ(z.currentXP, 0.0f);
    EXPECT_EQ(z.XPForNextLevel, 200.0f);
    EXPECT_EQ(z.currentLevel, 1);
    // The cap and the game manager's offset lie outside the reset: 77 and 6 stay as they were set.
    EXPECT_EQ(z.maxAttack, 77);
    EXPECT_EQ(gm().attackOffset[0], 6);
    EXPECT_EQ(Blow(z, 2).hitDamage, 60.0f);
    EXPECT_EQ(Blow(z, 2).blockDamage, 10.0f);
    EXPECT_EQ(Blow(z, 13).hitDamage, 50.0f);
    EXPECT_EQ(Blow(z, 13).blockDamage, 30.0f);
    EXPECT_EQ(Blow(z, 14).hitDamage, 40.0f);
    // Zahak's move 14 comes back with block damage 10, while the fixture built it with 20. For
    // Vodidav below, move 13 gets 10 and move 14 gets 20.
    EXPECT_EQ(Blow(z, 14).blockDamage, 10.0f);
    EXPECT_EQ(RosterBytes(), rosterBefore);

    // Nine pages lead from index 0 to 9. The reset acts on the fighter shown, so Vodidav still
    // holds the 99s until the next call.
    for (int i = 0; i < 9; ++i) pool->OnNext();
    pool->OnBaseStats();
    FighterDefinition& v = *roster[9];
    EXPECT_EQ(Blow(v, 12).hitDamage, 50.0f);
    EXPECT_EQ(Blow(v, 12).blockDamage, 30.0f);
    EXPECT_EQ(Blow(v, 13).hitDamage, 40.0f);
    EXPECT_EQ(Blow(v, 13).blockDamage, 10.0f);
    EXPECT_EQ(Blow(v, 14).hitDamage, 40.0f);
    EXPECT_EQ(Blow(v, 14).blockDamage, 20.0f);
    // Another fighter was left alone.
    EXPECT_EQ(roster[5]->lifePoints, 1000);
    EXPECT_EQ(roster[4]->fuseLevel, 1);
}

// --- fusing ---

// Before any press, each button shows what it lacks (and is drawn dimmed) from the state: the
// wallet's shortfall, or "Max" at a cap or the top fuse level.
TEST_F(CharacterPoolTest, EachButtonShowsWhatItLacksBeforeItIsPressed) {
    // Pairs a button with the label that names its shortage, since text and dimming have to agree.
    struct Need {
        const char* label;
        const char* button;
    };
    const Need needs[] = {{"attackNeed", "OnUpgradeAttack"},
                          {"specialAttackNeed", "OnUpgradeSpecialAttack"},
                          {"toughnessNeed", "OnUpgradeToughness"},
                          {"healthNeed", "OnUpgradeHP"}};
    auto dimmed = [&](const char* button) { return Widget<Button>(button)->dimmed; };
    // The shortage is worked out when a fighter is shown, so a change made directly to the wallet
    // or the roster needs a page away and back.
    auto refresh = [&] {
        pool->OnNext();
        pool->OnPrev();
    };
    // Against the base prices this lacks 2000 - 500 = 1500 gold and 10 - 3 = 7 energy.
    SetWallet(500, 3);
    OpenPool();
    for (const Need& n : needs) {
        EXPECT_EQ(Text(n.label), "Need 1,500 gold") << n.label;
        EXPECT_TRUE(dimmed(n.button)) << n.button;
    }
    EXPECT_EQ(Text("fuseNeed"), "Need 7 energy");
    EXPECT_TRUE(dimmed("OnClickFuse"));
    // A dimmed button still takes the press, which refuses as before.
    pool->OnUpgradeAttack();
    EXPECT_EQ(gm().GetGold(), 500);

    SetWallet(2000, 10);
    refresh();
    for (const Need& n : needs) {
        EXPECT_EQ(Text(n.label), "") << n.label;
        EXPECT_FALSE(dimmed(n.button)) << n.button;
    }
    EXPECT_EQ(Text("fuseNeed"), "");

    roster[0]->maxAttack = 40;  // the shown figure, 41, is past it
    roster[0]->fuseLevel = 3;
    roster[0]->goldNeededToUpgradeHP = -1;
    // Enough for the 2000 prices, so the texts that follow come from the cap, the top fuse level
    // and the negative price, not from a lack of gold.
    SetWallet(1234567, 10);
    refresh();
    EXPECT_EQ(Text("attackNeed"), "Max");
    EXPECT_TRUE(dimmed("OnUpgradeAttack"));
    EXPECT_EQ(Text("fuseNeed"), "Max");
    EXPECT_EQ(Text("healthNeed"), "Unavailable");
    EXPECT_EQ(Text("specialAttackNeed"), "");
    // 2000000 - 1234567 = 765433, which also checks the grouping of the digits.
    roster[0]->goldNeededToUpgradeSpecialAttack = 2000000;
    refresh();
    EXPECT_EQ(Text("specialAttackNeed"), "Need 765,433 gold");
}

// The numbers fit one rule: hits gain and normal block damage loses 10 times the old fuse level,
// while life points double and gain 200 times that level. From level 1 that is 2 x 1000 + 200 =
// 2200, and from level 2 it is 2 x 2200 + 400 = 4800.
TEST_F(CharacterPoolTest, FusingRaisesTheFuseLevelTwiceThenRefuses) {
    OpenPool();
    SetWallet(0, 25);
    FighterDefinition& f = *roster[0];
    pool->OnClickFuse();
    EXPECT_EQ(f.fuseLevel, 2);
    EXPECT_EQ(f.lifePoints, 2200);
    EXPECT_EQ(gm().GetEnergy(), 15);
    EXPECT_EQ(DecodeGameCurrency(WalletBytes()).energy, 15);
    EXPECT_EQ(Blow(f, 0).hitDamage, 40.0f);
    EXPECT_EQ(Blow(f, 0).blockDamage, -5.0f);
    EXPECT_EQ(Blow(f, 12).hitDamage, 60.0f);
    EXPECT_EQ(Blow(f, 14).hitDamage, 50.0f);
    EXPECT_EQ(gm().healthOffset[0], 1200);
    EXPECT_EQ(gm().attackOffset[0], 10);
    EXPECT_EQ(gm().specialAttackOffset[0], 10);
    EXPECT_EQ(gm().toughnessOffset[0], 10);
    EXPECT_EQ(Text("characterAttackBaseDamage"), "51");
    EXPECT_EQ(Text("characterSpecialAttackDamage"), "57");
    EXPECT_EQ(Text("characterFuseLevel"), "II");
    EXPECT_EQ(Text("Zahak/fuseLevel"), "II");
    EXPECT_EQ(DecodeCharacterList(RosterBytes()).characterList[0].fuseLevel, 2);
    EXPECT_EQ(SoundsPlayed("purchase"), 1U);

    pool->OnClickFuse();  // energy 15 - 10 = 5, exactly enough is tested below
    EXPECT_EQ(f.fuseLevel, 3);
    EXPECT_EQ(f.lifePoints, 4800);
    // The offset records what was added, 2200 - 1000 = 1200 and 4800 - 2200 = 2600, not the new
    // total.
    EXPECT_EQ(gm().healthOffset[0], 1200 + 2600);
    // 10 from the first fuse and 20 from the second.
    EXPECT_EQ(gm().attackOffset[0], 30);
    EXPECT_EQ(Text("characterAttackBaseDamage"), "71");
    EXPECT_EQ(Text("characterSpecialAttackDamage"), "77");
    EXPECT_EQ(Text("characterFuseLevel"), "III");

    // Plenty of energy, so that fuse level 3 is the reason for the refusal.
    SetWallet(0, 100);
    const auto walletBefore = WalletBytes();
    const auto rosterBefore = RosterBytes();
    pool->OnClickFuse();
    EXPECT_EQ(f.fuseLevel, 3);
    EXPECT_EQ(gm().GetEnergy(), 100);
    EXPECT_EQ(WalletBytes(), walletBefore);
    EXPECT_EQ(RosterBytes(), rosterBefore);
    // Fusing never costs gold, experience or prices.
    EXPECT_EQ(f.currentXP, 0.0f);
    EXPECT_EQ(f.goldNeededToUpgradeAttack, 2000);
}

TEST_F(CharacterPoolTest, FusingWithEnergyExactlyThePriceOrOneShort) {
    OpenPool();
    SetWallet(0, 9);
    pool->OnClickFuse();
    EXPECT_EQ(roster[0]->fuseLevel, 1);
    EXPECT_EQ(gm().GetEnergy(), 9);
    // Unlike an upgrade, fusing does not reload the file, which still says 9 at this point.
    gm().SetEnergy(10);  // fusing uses the wallet in memory
    pool->OnClickFuse();
    EXPECT_EQ(roster[0]->fuseLevel, 2);
    EXPECT_EQ(gm().GetEnergy(), 0);
    // A fuse level of 0 or less steps by 0 but still rises.
    roster[1]->fuseLevel = 0;
    pool->OnNext();
    gm().SetEnergy(10);
    pool->OnClickFuse();
    EXPECT_EQ(roster[1]->fuseLevel, 1);
    // Doubling still applies while 200 x 0 adds nothing: 2 x 1000 = 2000.
    EXPECT_EQ(roster[1]->lifePoints, 2000);
    EXPECT_EQ(gm().attackOffset[1], 0);
}

// --- values at the int32 limits ---

TEST_F(CharacterPoolTest, PricesLifePointsAndOffsetsSaturateAtTheInt32Limits) {
    OpenPool();
    FighterDefinition& f = *roster[0];
    f.maxHP = INT32_MAX;
    f.maxLevel = 1;
    // This is 1073741824, the smallest price whose double no longer fits in an int32.
    f.goldNeededToUpgradeHP = INT32_MAX / 2 + 1;
    // The purchase adds 100 to life points that have room for 50 and to an offset that has room
    // for 10, so both have to stop at the limit.
    f.lifePoints = INT32_MAX - 50;
    gm().healthOffset[0] = INT32_MAX - 10;
    SetWallet(INT32_MAX, 0);
    pool->OnUpgradeHP();
    EXPECT_EQ(f.goldNeededToUpgradeHP, INT32_MAX);
    EXPECT_EQ(f.lifePoints, INT32_MAX);
    EXPECT_EQ(gm().healthOffset[0], INT32_MAX);
    EXPECT_EQ(gm().GetGold(), INT32_MAX - (INT32_MAX / 2 + 1));

    // A balance test that would overflow in 32 bits: a deep debt against a price.
    SetWallet(INT32_MIN, 0);
    // In 32 bits INT32_MIN - 2000 would wrap to 2147481648, a positive number that looks like
    // enough gold, so the test must not subtract in that width.
    pool->OnUpgradeAttack();
    EXPECT_EQ(gm().GetGold(), INT32_MIN);
    EXPECT_EQ(f.goldNeededToUpgradeAttack, 2000);
    // A negative price or fuse cost (an edited save) is refused: it never pays the player.
    for (const std::int32_t price : {-100, INT32_MIN}) {
        SetWallet(5, 5);
        f.goldNeededToUpgradeAttack = price;
        f.energyNeededToFuse = price;
        pool->OnUpgradeAttack();
        pool->OnClickFuse();
        EXPECT_EQ(gm().GetGold(), 5) << price;
        EXPECT_EQ(gm().GetEnergy(), 5) << price;
        EXPECT_EQ(f.goldNeededToUpgradeAttack, price);
    }
    // Valid prices again, as the fuse below is meant to go through.
    f.goldNeededToUpgradeAttack = 2000;
    f.energyNeededToFuse = 10;

    // A fuse whose life-point gain passes the int32 range.
    f.lifePoints = INT32_MAX - 5;
    gm().healthOffset[0] = 0;
    gm().SetEnergy(100);
    pool->OnClickFuse();
    EXPECT_EQ(f.lifePoints, INT32_MAX);
    // The gain alone, INT32_MAX - 5 + 200, is past the limit, so the offset saturates even when it
    // starts from 0.
    EXPECT_EQ(gm().healthOffset[0], INT32_MAX);
    // The same deep debt for energy: a wrapped difference would let the fuse through and raise the
    // level.
    SetWallet(0, INT32_MIN);
    f.fuseLevel = 1;
    f.energyNeededToFuse = 10;
    pool->OnClickFuse();
    EXPECT_EQ(f.fuseLevel, 1);
}

TEST_F(CharacterPoolTest, AFigureThatIsNoWholeNumberRefusesThePurchaseAndSaysWhy) {
    OpenPool();
    SetWallet(5000, 0);
    const auto rosterBefore = RosterBytes();
    // The cap test parses the label's text, so changing the widget is enough to hand it a figure
    // beyond int32. A figure it cannot use has to stop the purchase before anything is paid or
    // saved.
    Widget<Label>("characterAttackBaseDamage")->text = "1e+20";
    pool->OnUpgradeAttack();
    EXPECT_EQ(gm().GetGold(), 5000);
    EXPECT_EQ(roster[0]->goldNeededToUpgradeAttack, 2000);
    EXPECT_EQ(RosterBytes(), rosterBefore);
    EXPECT_TRUE(Log::Contains("\"1e+20\""));
}

// --- leaving the screen ---

TEST_F(CharacterPoolTest, SelectingInStoryModeShowsTheStoryOpeningAfterPointEightSeconds) {
    f().gameMode = GameMode::StoryMode;
    OpenPool();
    pool->OnNext();
    pool->OnSelect();
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), roster[1]);
    EXPECT_TRUE(pool->isClosing());
    // 0.75 of the 0.8 seconds: the old screen is still up while the presses below arrive.
    Run(0.75);
    EXPECT_EQ(f().screenFlow().currentScreenName(), "CharacterPool");
    // Back, paging and purchases do nothing once the screen is closing.
    pool->GoToMainMenu();
    pool->OnNext();
    // Enough gold and energy for both presses, so a refusal here comes from the closing state and
    // not from the wallet.
    SetWallet(5000, 50);
    pool->OnUpgradeAttack();
    pool->OnClickFuse();
    pool->OnSelect();
    EXPECT_EQ(pool->currentCharacter, 1);
    EXPECT_EQ(gm().GetGold(), 5000);
    EXPECT_EQ(roster[1]->fuseLevel, 1);
    EXPECT_TRUE(Await("StoryModeOpeningScreen", 0.2));
    // Leaves time for a screen change queued by one of the ignored presses to appear, if there
    // were one.
    Run(1.0);
    EXPECT_EQ(f().screenFlow().currentScreenName(), "StoryModeOpeningScreen");
}

TEST_F(CharacterPoolTest, SelectingInAnotherModeShowsTheStageSelection) {
    f().gameMode = GameMode::TrainingRoom;
    OpenPool();
    pool->OnSelect();
    f().gameMode = GameMode::StoryMode;  // decided at the press
    EXPECT_TRUE(Await("StageSelectionScreen", 1.0));
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), roster[0]);
}

TEST_F(CharacterPoolTest, BackGoesToTheMainMenuWithoutClosing) {
    OpenPool();
    pool->GoToMainMenu();
    // In contrast to a selection, going back does not mark the screen as closing.
    EXPECT_FALSE(pool->isClosing());
    EXPECT_TRUE(Await("MainMenuScreen", 0.2));
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

// The comparisons are strict, so parts that share an edge do not overlap: for x 0 with width 100
// beside x 100, b.x < a.x + a.width is 100 < 100 and fails.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The screen as a thumb meets it: everything on the canvas, every button big enough to hit,
// the screen's parts side by side (the experience text lies on its bar on purpose).
TEST_F(CharacterPoolTest, TheLayoutFitsAPhoneScreen) {
    OpenPool();
    GameObject& root = *Find("CharacterPool");
    engine.ForEachObject([&](GameObject& o) {
        // The walk covers the engine's objects in general, so hidden ones and those whose path
        // does not start with this screen's name are left out.
        if (!o.activeInHierarchy() || o.Path().rfind("CharacterPool", 0) != 0) return;
        const Rect r = o.WorldRect();
        EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= kCanvasWidth &&
                    r.y + r.height <= kCanvasHeight)
            << o.Path() << " leaves the canvas";
        if (o.GetBehaviour<Button>() != nullptr) {
            EXPECT_GE(r.width, 130.0f) << o.Path();
            EXPECT_GE(r.height, 130.0f) << o.Path();
        }
    });
    std::vector<GameObject*> parts;
    // Just the direct children are compared with one another; widgets nested inside one part may
    // overlap there.
    for (GameObject* o : root.children()) {
        if (o->name() != "Background" && o->name() != "characterCurrentXP") parts.push_back(o);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Starting at i + 1 keeps a part from being compared with itself and meets a pair once.
        for (std::size_t k = i + 1; k < parts.size(); ++k) {
            EXPECT_FALSE(Overlap(parts[i]->WorldRect(), parts[k]->WorldRect()))
                << parts[i]->name() << " overlaps " << parts[k]->name();
        }
    }
    // The experience text was left out of the pairs above, so its place on the bar is checked
    // here.
    EXPECT_EQ(Find("characterCurrentXP")->WorldRect(), Find("xpSlider")->WorldRect());
}

// The story button of the main menu and the training choice both lead here.
TEST_F(CharacterPoolTest, TheMenusLeadToTheCardScreen) {
    for (const char* button : {"StoryModeButton", "OnTraining"}) {
        SCOPED_TRACE(button);
        Show(std::string(button) == "StoryModeButton" ? "MainMenuScreen" : "VersusModeScreen");
        Tap(button);
        EXPECT_TRUE(Await("CharacterPool", 1.0));
    }
    // The training button comes last in the list, so this is the mode that it set.
    EXPECT_EQ(f().gameMode, GameMode::TrainingRoom);
}

// Training: the card collection, the stage selection (whose back button returns here), the
// fight against the training partner, and back to the card collection.
TEST_F(CharacterPoolTest, TrainingComesBackToTheCardScreen) {
    Show("VersusModeScreen");
    Tap("OnTraining");
    ASSERT_TRUE(Await("CharacterPool", 1.0));
    Step();
    // OpenPool was not used here, so the fixture's pointer is still null until this line.
    pool = Find("CharacterPool")->GetBehaviour<CharacterPool>();
    pool->OnNext();
    pool->OnSelect();
    ASSERT_TRUE(Await("StageSelectionScreen", 1.0));
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), roster[1]);
    // Player 2 is the training partner, here the first fighter of the roster.
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), roster[0]);
    Tap("OnBack");
    ASSERT_TRUE(Await("CharacterPool", 1.0));
    Step();
    // The screen has been opened again, so its panel is looked up afresh instead of through the
    // pointer from the first visit.
    Find("CharacterPool")->GetBehaviour<CharacterPool>()->OnSelect();
    ASSERT_TRUE(Await("StageSelectionScreen", 1.0));
    Tap("Stage1");
    ASSERT_TRUE(Await("LoadingBattleScreen", 1.0));
    f().StartFight();
    ASSERT_TRUE(Await("FightScreen", 1.0));
    // Ending the session directly leads to the result without playing the fight; the step lets it
    // appear before the tap.
    f().fightSession().End(1, 500.0f);
    Step();
    Tap("FightResult/OnBack");  // the fight's result, then back
    EXPECT_TRUE(Await("CharacterPool", 1.0));
}

}  // namespace
}  // namespace fd
