/*
 * Follows the victory screen from being shown to paying its reward about one second later: gold,
 * experience, at most one level-up, and the saves of wallet and roster. ShowVictory sets up player
 * 1 and the life left, then shows the screen; tests that need a given wallet or experience set
 * them first, and most then run 1.05 s to pass the payment. Others cover leaving early, a missing
 * or unknown fighter, the counting animation, restoring a level-up, sound and the buttons. The
 * fixture's fighters are live objects, so tests copy old values before the screen changes them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/MoveGroups.h"
#include "match/DefaultVictoryScreen.h"
#include "match/MatchFixture.h"
#include "support/RecordingRenderer.h"

namespace fd {
namespace {

// Counts the "LoadData" messages a card receives, and with which fighter.
class LoadDataProbe : public Behaviour {
  public:
    // The pointer form of any_cast gives null when the type differs, so a message carrying
    // anything but a FighterDefinition* is ignored instead of throwing.
    void Awake() override {
        OnMessage("LoadData", [this](const std::any& arg) {
            if (const auto* f = std::any_cast<FighterDefinition*>(&arg)) received.push_back(*f);
        });
    }
    // One entry per message in order of arrival, repeats included, so the size is the number of
    // loads.
    std::vector<FighterDefinition*> received;
};

class VictoryTest : public test::MatchFixture {
  protected:
    // Player 1 fights as `name` and ends the fight with `lifeLeft`; the victory screen is
    // shown.
    void ShowVictory(const std::string& name, float lifeLeft = 500.0f) {
        // Mode, fighter and life left are all in place before Show, since the stars and labels are
        // checked without any time passing.
        f().gameMode = GameMode::StoryMode;
        f().rosters().SetPlayerCharacter(1, &fighter(name));
        f().rosters().SetCurrentLifePoints(1, lifeLeft);
        Show(f().screenFlow().NameOf(ScreenRole::Victory));
        screen = dynamic_cast<DefaultVictoryScreen*>(f().screenFlow().currentScreen());
        ASSERT_NE(screen, nullptr);
    }
    float Bar() const { return Widget<Slider>("xpSlider")->value(); }

    DefaultVictoryScreen* screen = nullptr;
};

TEST_F(VictoryTest, StarsRateTheLifeLeft) {
    const struct {
        std::int32_t lifePoints;
        float left;
        int stars;
    } cases[] = {{1000, 1000.0f, 3}, {1000, 500.0f, 2}, {1000, 999.5f, 2}, {1000, 499.5f, 1},
                 {1001, 500.0f, 2},  {1001, 499.9f, 1}, {1000, 0.0f, 1},   {1000, 1200.0f, 1}};
    // Three stars need exactly full life: 999.5 of 1000 gives two, and 1200, above full, gives
    // only one. Two stars start at half the life rounded down: for 1001 that is 500, so 500.0
    // earns two and 499.9 one.
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultVictoryScreen::StarsFor(c.lifePoints, c.left), c.stars)
            << c.lifePoints << " / " << c.left;
    }
    // Fixes the full life at 1000 so that the three values below fall on full, exactly half and
    // just under half.
    fighter("Tania").lifePoints = 1000;
    const struct {
        float left;
        bool second, third;
    } shown[] = {{1000.0f, true, true}, {500.0f, true, false}, {499.5f, false, false}};
    for (const auto& s : shown) {
        ShowVictory("Tania", s.left);
        EXPECT_TRUE(Shown("firstStar"));
        EXPECT_EQ(Shown("secondStar"), s.second) << s.left;
        EXPECT_EQ(Shown("thirdStar"), s.third) << s.left;
    }
}

TEST_F(VictoryTest, TheRewardArrivesOneSecondLaterAndTheWalletIsSavedAtOnce) {
    StoreWallet(250, 7);
    ShowVictory("Raina");
    EXPECT_EQ(Text("coin"), "250");
    EXPECT_EQ(Text("energy"), "7");
    EXPECT_FALSE(Shown("rewardText"));
    // Stops just before the payment, to show that neither the label nor the saved wallet changes
    // early.
    Run(0.95);
    EXPECT_EQ(Text("coin"), "250");
    EXPECT_EQ(SavedWallet().gold, 250);
    Run(0.1);
    EXPECT_EQ(Text("coin"), "1250");
    EXPECT_EQ(SavedWallet(), (GameCurrency{1250, 7}));
    EXPECT_TRUE(Shown("rewardText"));
    // rfind from position 0 tests for a prefix; whatever follows the gold in the text is left open
    // here.
    EXPECT_EQ(Text("rewardText").rfind("+1000 gold", 0), 0U);
    // Leaving at once keeps it.
    f().screenFlow().Show(ScreenRole::MainMenu);
    Step();
    EXPECT_EQ(SavedWallet().gold, 1250);
}

TEST_F(VictoryTest, ExperienceAndAtMostOneLevelUp) {
    const struct {
        float xp, threshold;
        std::int32_t level, maxLevel;
        float xpAfter, thresholdAfter;
        std::int32_t levelAfter;
        float barBefore, barAfter;
    } cases[] = {
        {100, 200, 1, 10, 0, 400, 2, 0.5f, 0.0f},
        {0, 200, 1, 10, 100, 200, 1, 0.0f, 0.5f},
        {125, 200, 1, 10, 25, 400, 2, 0.625f, 0.0625f},
        {0, 25, 1, 10, 75, 50, 2, 0.0f, 1.0f},           // the surplus waits for the next victory
        {350, 400, 10, 10, 450, 400, 10, 0.875f, 1.0f},  // at the top level
    };
    // A victory is worth 100 experience. Reaching the threshold subtracts it, doubles it and adds
    // a level: 125 + 100 - 200 = 25 of 400, a bar of 0.0625. With 0 of 25, 75 remain against the
    // new 50, which is enough for another level, but only one is given and the bar is capped at 1.
    // At the top level nothing is subtracted: 350 + 100 = 450 of 400.
    for (const auto& c : cases) {
        FighterDefinition& raina = fighter("Raina");
        raina.currentXP = c.xp;
        raina.XPForNextLevel = c.threshold;
        raina.currentLevel = c.level;
        raina.maxLevel = c.maxLevel;
        // Read anew in each case because Raina is the same object throughout and keeps the life
        // gained in earlier cases.
        const std::int32_t life = raina.lifePoints;
        // Removed in each case, or a file saved by the previous one would satisfy RosterSaved().
        RemoveRosterFile();
        ShowVictory("Raina");
        EXPECT_FLOAT_EQ(Bar(), c.barBefore);
        EXPECT_EQ(Text("level"), std::to_string(c.level));
        Run(1.05);
        EXPECT_FLOAT_EQ(raina.currentXP, c.xpAfter) << c.xp << "/" << c.threshold;
        EXPECT_FLOAT_EQ(raina.XPForNextLevel, c.thresholdAfter);
        EXPECT_EQ(raina.currentLevel, c.levelAfter);
        EXPECT_FLOAT_EQ(Bar(), c.barAfter);
        EXPECT_EQ(Text("level"), std::to_string(c.levelAfter));
        const bool levelled = c.levelAfter != c.level;
        EXPECT_TRUE(RosterSaved());  // experience alone is saved as well
        EXPECT_EQ(raina.lifePoints, life + (levelled ? 100 : 0));
    }
}

// The figures drawn for a label: the numbers the renderer was asked to draw in its box.
std::vector<long long> NumbersDrawnIn(const test::RecordingRenderer& r) {
    std::vector<long long> out;
    for (const std::string& t : r.texts) {
        // The empty check is needed: all_of is true for an empty string, and stoll would then
        // throw.
        if (!t.empty() &&
            std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            out.push_back(std::stoll(t));
    }
    return out;
}

TEST_F(VictoryTest, TheRewardCountsUpOnScreenWhileTheLabelsHoldTheNewFigures) {
    StoreWallet(250, 7);
    FighterDefinition& raina = fighter("Raina");
    // 150 + 100 reaches 200 and leaves 50 of the doubled 400, hence level 2 and a bar of 0.125
    // below.
    raina.currentXP = 150;
    raina.XPForNextLevel = 200;
    raina.currentLevel = 1;
    raina.maxLevel = 10;
    ShowVictory("Raina");
    test::RecordingRenderer renderer;
    // The engine is given the address of a local object, so it must be reset to null before the
    // test returns.
    engine.SetRenderer(&renderer);
    Run(1.02);
    // Paid: every label and the bar hold the new figures at once.
    EXPECT_EQ(Text("coin"), "1250");
    EXPECT_EQ(Text("level"), "2");
    EXPECT_FLOAT_EQ(Bar(), 0.125f);
    // Half-way through the count the gold drawn lies between the old wallet and the new one,
    // the bar has run full and started again, and the banner says why.
    Run(0.4 - 0.02);
    const Label* coin = Widget<Label>("coin");
    const long long drawn = std::stoll(coin->drawnText());
    EXPECT_GT(drawn, 250);
    EXPECT_LT(drawn, 1250);
    const std::vector<long long> numbers = NumbersDrawnIn(renderer);
    // The label's intermediate figure must really have reached the renderer, while the final 1250
    // must not have been drawn yet, although text() already returns it.
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), drawn), numbers.end());
    EXPECT_EQ(std::find(numbers.begin(), numbers.end(), 1250), numbers.end());
    EXPECT_EQ(Text("coin"), "1250");
    const Slider* bar = Widget<Slider>("xpSlider");
    EXPECT_FLOAT_EQ(bar->value(), 0.125f);
    // value() is the settled figure and drawnValue() the animated one; they differ while the count
    // is running.
    EXPECT_NE(bar->drawnValue(), bar->value());
    // Searches the renderer's texts afresh on each call. "Level up!" is found now and must be
    // missing later, so this relies on the recorder not piling up texts from earlier frames.
    auto drew = [&](const std::string& text) {
        return std::find(renderer.texts.begin(), renderer.texts.end(), text) !=
               renderer.texts.end();
    };
    EXPECT_TRUE(drew("Level up!"));
    EXPECT_TRUE(drew("Level 2"));
    // Once it is over the screen draws what its labels hold, and the banner is gone.
    Run(2.5);
    EXPECT_EQ(coin->drawnText(), "1250");
    EXPECT_FLOAT_EQ(bar->drawnValue(), 0.125f);
    EXPECT_TRUE(drew("1250"));
    EXPECT_FALSE(drew("Level up!"));
    engine.SetRenderer(nullptr);
}

TEST_F(VictoryTest, ALevelUpStrengthensTheFighterAndBooksItsOffsets) {
    const struct {
        std::string name;
        std::size_t index;
        std::vector<std::size_t> specialHits, specialProjectiles;
    } cases[] = {{"Vodidav", 9, {12}, {13, 14}}, {"Zahak", 0, {12, 13}, {14}}};
    // index is the fighter's place in the roster and in the manager's offset arrays. The special
    // moves differ by fighter: Vodidav's move 12 does its damage by a hit and 13 and 14 by
    // projectiles, while Zahak has hits in 12 and 13.
    for (const auto& c : cases) {
        FighterDefinition& f1 = fighter(c.name);
        // Starts at the threshold, so the victory is certain to bring a level-up.
        f1.currentXP = f1.XPForNextLevel;
        // A full copy, since f1 refers to the live fighter that the screen is about to change.
        const FighterDefinition before = f1;
        const StatOffsets attackBefore = gm().attackOffset;
        const std::int32_t offsets[4] = {gm().attackOffset[c.index],
                                         gm().specialAttackOffset[c.index],
                                         gm().toughnessOffset[c.index], gm().healthOffset[c.index]};
        ShowVictory(c.name);
        Run(1.05);
        const auto& moves = f1.moveSets[0].attackMoves;
        const auto& old = before.moveSets[0].attackMoves;
        // The first twelve moves are the same for both fighters: 5 more hit damage and 1 less
        // block damage.
        for (std::size_t m = 0; m < 12; ++m) {
            EXPECT_FLOAT_EQ(moves[m].hits[0].hitDamage, old[m].hits[0].hitDamage + 5.0f);
            EXPECT_FLOAT_EQ(moves[m].hits[0].blockDamage, old[m].hits[0].blockDamage - 1.0f);
        }
        for (const std::size_t m : c.specialHits)
            EXPECT_FLOAT_EQ(moves[m].hits[0].hitDamage, old[m].hits[0].hitDamage + 5.0f) << m;
        for (const std::size_t m : c.specialProjectiles) {
            EXPECT_FLOAT_EQ(moves[m].projectiles[0].hitDamage,
                            old[m].projectiles[0].hitDamage + 5.0f)
                << m;
        }
        // Untouched: the special moves' block damage and any hit outside the groups.
        for (std::size_t m = 12; m < moves.size(); ++m) {
            // A move that works by projectiles alone has no hits, and hits[0] would be out of
            // range.
            if (moves[m].hits.empty()) continue;
            EXPECT_FLOAT_EQ(moves[m].hits[0].blockDamage, old[m].hits[0].blockDamage) << m;
            const bool special =
                std::find(c.specialHits.begin(), c.specialHits.end(), m) != c.specialHits.end();
            if (!special) {
                EXPECT_FLOAT_EQ(moves[m].hits[0].hitDamage, old[m].hits[0].hitDamage);
            }
        }
        EXPECT_EQ(f1.lifePoints, before.lifePoints + 100);
        EXPECT_EQ(screen->currentCharacter, static_cast<std::int32_t>(c.index));
        // Booked as applied: +5 on both attacks, block damage down by 1, +100 life.
        EXPECT_EQ(gm().attackOffset[c.index], offsets[0] + 5);
        EXPECT_EQ(gm().specialAttackOffset[c.index], offsets[1] + 5);
        // Toughness is booked with the opposite sign: block damage falls by 1, the offset rises by
        // 1.
        EXPECT_EQ(gm().toughnessOffset[c.index], offsets[2] + 1);
        EXPECT_EQ(gm().healthOffset[c.index], offsets[3] + 100);
        for (std::size_t other = 0; other < kRosterSize; ++other) {
            if (other == c.index) continue;
            EXPECT_EQ(gm().attackOffset[other], attackBefore[other]) << other;
        }
    }
}

// Every damage value of the first move set, hits then projectiles, move by move.
std::vector<float> DamageValues(const FighterDefinition& f) {
    std::vector<float> v;
    // at(0) throws for a fighter without a move set instead of reading past the end. The fixed
    // order lets two results be compared value by value.
    for (const AttackMove& m : f.moveSets.at(0).attackMoves) {
        for (const Hit& h : m.hits) v.insert(v.end(), {h.hitDamage, h.blockDamage});
        for (const Projectile& p : m.projectiles) v.insert(v.end(), {p.hitDamage, p.blockDamage});
    }
    return v;
}

TEST_F(VictoryTest, ALevelUpComesBackWholeAfterARestart) {
    for (const std::string name : {"Zahak", "Vodidav"}) {
        FighterDefinition& f1 = fighter(name);
        f1.currentXP = f1.XPForNextLevel;
        const std::int32_t levelBefore = f1.currentLevel;
        ShowVictory(name);
        Run(1.05);
        // Without a level-up the comparison after the restart would prove nothing, so the test
        // ends here.
        ASSERT_EQ(f1.currentLevel, levelBefore + 1) << name;
        const std::vector<float> shown = DamageValues(f1);
        const std::int32_t lifeShown = f1.lifePoints;

        // The next start: every fighter back to its stock record, then the saves restored.
        const std::vector<FighterDefinition> stock =
            LoadFighterStockData(FD_SOURCE_DIR "/data/fighters.json");
        // Assigns into the existing objects, so f1 and the rosters' pointers stay valid. This has
        // to come before Start(), or the stock values would overwrite what it restores.
        for (std::size_t i = 0; i < roster.size(); ++i) *roster[i] = stock.at(i);
        gm().Start();

        EXPECT_EQ(DamageValues(f1), shown) << name;
        EXPECT_EQ(f1.lifePoints, lifeShown) << name;
        EXPECT_EQ(f1.currentLevel, levelBefore + 1) << name;
    }
}

TEST_F(VictoryTest, TheCardIsShownByNameAndGetsLoadDataOnEveryLoad) {
    ShowVictory("Jolie");
    EXPECT_EQ(ShownCards("player1Cards"), std::vector<std::string>{"Jolie"});
    EXPECT_EQ(screen->currentCharacter, 8);
    // Added after the first showing, so the probe records just the two explicit loads below.
    auto& probe = Find("player1Cards/Jolie")->AddBehaviour<LoadDataProbe>();
    FighterDefinition& jolie = fighter("Jolie");
    screen->LoadPlayer1Card(jolie);
    screen->LoadPlayer1Card(jolie);
    EXPECT_EQ(probe.received, (std::vector<FighterDefinition*>{&jolie, &jolie}));
    EXPECT_EQ(ShownCards("player1Cards"), std::vector<std::string>{"Jolie"});

    FighterDefinition stranger = jolie;
    // Differs from "Jolie" only in case: names must match exactly. An unknown name shows the first
    // card, Zahak, and leaves currentCharacter at 8.
    stranger.characterName = "jolie";
    screen->LoadPlayer1Card(stranger);
    EXPECT_EQ(ShownCards("player1Cards"), std::vector<std::string>{"Zahak"});
    EXPECT_EQ(screen->currentCharacter, 8);
}

TEST_F(VictoryTest, TakenDownWithinTheFirstSecondItPaysNothing) {
    StoreWallet(250, 0);
    FighterDefinition& raina = fighter("Raina");
    // At the threshold a payment would change gold, experience and level at once, so any part of
    // it that slipped through would show.
    raina.currentXP = raina.XPForNextLevel;
    const FighterDefinition before = raina;
    RemoveRosterFile();
    ShowVictory("Raina");
    Run(0.5);
    f().screenFlow().Show(ScreenRole::MainMenu);
    // Runs to 2.5 s, well past the time the payment was due.
    Run(2.0);
    EXPECT_EQ(SavedWallet().gold, 250);
    EXPECT_EQ(gm().GetGold(), 250);
    EXPECT_FLOAT_EQ(raina.currentXP, before.currentXP);
    EXPECT_EQ(raina.currentLevel, before.currentLevel);
    EXPECT_FALSE(RosterSaved());
}

TEST_F(VictoryTest, WithoutAPlayerOneFighterOnlyTheWalletIsShown) {
    StoreWallet(40, 3);
    f().gameMode = GameMode::StoryMode;
    f().rosters().SetPlayerCharacter(1, nullptr);
    Show(f().screenFlow().NameOf(ScreenRole::Victory));
    EXPECT_EQ(Text("coin"), "40");
    EXPECT_TRUE(ShownCards("player1Cards").empty());
    // Time passes the payment, yet without a player 1 fighter no gold is added either.
    Run(2.0);
    EXPECT_EQ(SavedWallet().gold, 40);
    EXPECT_FALSE(Shown("firstStar"));
}

TEST_F(VictoryTest, AFighterMissingFromTheStoryRosterGetsGoldButNoExperience) {
    StoreWallet(0, 0);
    // A copy under a name the roster lacks, so the card falls back to Zahak while gold is still
    // paid.
    FighterDefinition guest = fighter("Tulip");
    guest.characterName = "Guest";
    f().gameMode = GameMode::StoryMode;
    f().rosters().SetPlayerCharacter(1, &guest);
    Show(f().screenFlow().NameOf(ScreenRole::Victory));
    EXPECT_EQ(ShownCards("player1Cards"), std::vector<std::string>{"Zahak"});
    Run(1.05);
    EXPECT_EQ(SavedWallet().gold, 1000);
    EXPECT_FLOAT_EQ(guest.currentXP, fighter("Tulip").currentXP);
    // Compared in full this time: the text names gold alone, with no experience part after it.
    EXPECT_EQ(Text("rewardText"), "+1000 gold");
}

TEST_F(VictoryTest, AWalletAtTheTopStaysThere) {
    // Only 10 below the largest 32-bit value, so adding 1000 has to stop at the limit instead of
    // overflowing.
    StoreWallet(INT32_MAX - 10, 0);
    ShowVictory("Raina");
    Run(1.05);
    EXPECT_EQ(SavedWallet().gold, INT32_MAX);
}

TEST_F(VictoryTest, MusicAndSoundShortlyAfterAndTheButtons) {
    ShowVictory("Raina");
    // Drops what was recorded while the screen came up, so that the two events counted next are
    // the delayed ones.
    audio.Clear();
    Run(0.12);
    ASSERT_EQ(audio.events().size(), 2U);
    EXPECT_EQ(audio.events()[0].kind, RecordingAudioDevice::Event::Kind::Music);
    EXPECT_EQ(audio.events()[1].kind, RecordingAudioDevice::Event::Kind::Sound);

    // The second press is not swallowed: each tap queues its own delayed action, which makes two
    // pending.
    Tap("GoToStore");
    Tap("GoToStore");
    EXPECT_EQ(f().delayedActions().pending(), 2U);
    Run(2.9);
    EXPECT_EQ(f().screenFlow().currentScreenName(), f().screenFlow().NameOf(ScreenRole::Victory));
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::Store), 0.2));
    // The second press shows the store once more.
    const ObjectRef firstStore = Find(f().screenFlow().NameOf(ScreenRole::Store))->ref();
    Run(0.1);
    EXPECT_EQ(f().screenFlow().currentScreenName(), f().screenFlow().NameOf(ScreenRole::Store));
    EXPECT_FALSE(firstStore.Alive());
    EXPECT_EQ(f().delayedActions().pending(), 0U);
}

TEST_F(VictoryTest, NextContinuesTheStoryAtOnce) {
    f().rosters().SetPlayerCharacter(1, &fighter("Zahak"));
    f().story().Start();
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::StoryModeOpening)));
    // Reaches the victory screen through a running story and a fight won by player 1, not through
    // ShowVictory, so that OnNext has a story to continue.
    f().fightSession().End(1, 800.0f);
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::Victory)));
    Tap("OnNext");
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::StoryModeLoading), 0.1));
}

TEST_F(VictoryTest, TheMainMenuButtonChangesScreenAfterTheDelay) {
    ShowVictory("Raina");
    Tap("GoToMainMenu");
    // Still on the victory screen at 2.9 s; the main menu must follow by 3.1 s.
    Run(2.9);
    EXPECT_EQ(f().screenFlow().currentScreenName(), f().screenFlow().NameOf(ScreenRole::Victory));
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::MainMenu), 0.2));
}

}  // namespace
}  // namespace fd
