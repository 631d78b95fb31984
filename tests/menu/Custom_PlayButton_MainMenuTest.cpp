/*
 * Plays the main menu from the outside: shows the screen, taps Play, lets time run past the
 * reveal, then checks what is shown and what was written to the preferences and the wallet file. A
 * run's first visit opens with Play and two figures; later visits come up with the menu ready. The
 * daily reward rests on two stored keys, the date of the last showing and a due mark that stays
 * until a claim is saved. StartRun begins a new run on that stored state, so keys and clock are
 * set before it, and the day after the screen is shown.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "menu/ButtonsFirstAnimation.h"
#include "menu/Custom_PlayButton_MainMenu.h"
#include "menu/MenuFixture.h"
#include "menu/RegionalDateFormat.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/screens/StandingFighter.h"
#include "platform/framework/standins/ScreenLayout.h"

namespace fd::test {
namespace {

// The main menu's objects as the screen names them.
constexpr const char* kMenuButtons[] = {"StoryModeButton", "FightModeButton", "OptionButton",
                                        "CreditsButton", "ExitButton"};
constexpr const char* kStoreButton = "StoreButton";
constexpr const char* kTitle = "GameTitle";

class MainMenuTest : public MenuFixture {
  protected:
    void ShowMenu() {
        framework->screenFlow().Show(ScreenRole::MainMenu);
        // A failed ASSERT leaves just this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_TRUE(Await(framework->screenFlow().NameOf(ScreenRole::MainMenu)));
        Step();  // the screen's first frame: its behaviours start
    }
    Custom_PlayButton_MainMenu& menu() {
        // Looked up on every call, so it gives the menu of the current showing. The menu has to be
        // on screen, since the result of Find is used directly.
        return *Find("MainMenuOpening")->GetBehaviour<Custom_PlayButton_MainMenu>();
    }
    Vec3 Position(const std::string& path) { return Find(path)->WorldPosition(); }
    // The first visit of a run, Play pressed with the reward day `day`, and the 1.5 s until
    // the menu appears (the menu items show in the frame after the reveal).
    void PlayToMenu(std::int32_t day = 1) {
        ShowMenu();
        // Set between showing and reveal: the reveal picks the day button from it and then moves
        // it on.
        menu().day = day;
        Tap("PlayButton");
        // The extra 0.05 s is three frames, enough for the reveal and for the frame after it in
        // which the items show.
        Run(Custom_PlayButton_MainMenu::kRevealDelay + 0.05);
    }
    std::string StoredDate() const {
        return prefs->GetString(Custom_PlayButton_MainMenu::kStringDateKey, "<none>");
    }
    std::string Text(const LocalDateTime& t) const {
        // Dates are stored as text in the regional format of the environment, so the tests compare
        // formatted strings.
        return RegionalDateFormat::FromEnvironment().Format(t);
    }
    // The reward shown at `t` and claimed.
    void StoreDate(const LocalDateTime& t) {
        prefs->SetString(Custom_PlayButton_MainMenu::kStringDateKey, Text(t));
        // A leftover due mark would open the panel whatever the date says, so it has to go for the
        // date to decide.
        prefs->DeleteKey(Custom_PlayButton_MainMenu::kRewardDueKey);
    }
    int InteractableDay() {
        // Remains 0 if no day button can be pressed, which matches no expected day.
        int found = 0;
        for (int i = 1; i <= 5; ++i) {
            if (Widget<Button>("day" + std::to_string(i))->interactable) {
                EXPECT_EQ(found, 0) << "two day buttons can be pressed";
                found = i;
            }
        }
        return found;
    }
};

// The opening's two figures are fighters of the roster, drawn as the fight draws them.
TEST_F(MainMenuTest, TheOpeningsFiguresAreTheFightersTheSceneNames) {
    ShowMenu();
    for (const char* figure : {"ZovozObject", "RuzezObject"}) {
        const StandingFighter& standing = *Widget<StandingFighter>(figure);
        const FighterDefinition* named = nullptr;
        for (const FighterDefinition* f : roster()) {
            if (f->characterName == standing.fighter) named = f;
        }
        ASSERT_NE(named, nullptr) << figure << " names " << standing.fighter;
        // Both sides are pointers, so the figure must use the very look of the roster's fighter
        // and not an equal copy.
        EXPECT_EQ(standing.look, named->figure) << figure;
        EXPECT_NE(standing.look, nullptr) << figure;
    }
    // They face each other.
    EXPECT_GT(Widget<StandingFighter>("ZovozObject")->facing, 0.0f);
    EXPECT_LT(Widget<StandingFighter>("RuzezObject")->facing, 0.0f);
}

TEST_F(MainMenuTest, AFigureNamingNoFighterIsPlainAndLogged) {
    ShowMenu();
    GameObject& object = engine.CreateObject("Somebody");
    StandingFighter& standing = object.AddBehaviour<StandingFighter>(*framework);
    standing.fighter = "Nobody\x1b";
    Step();
    EXPECT_EQ(standing.look, nullptr);
    // The control character must show in the log as the four characters \x1b, not as the raw byte.
    EXPECT_TRUE(Log::Contains("no fighter called \"Nobody\\x1b\""));
}

TEST_F(MainMenuTest, FirstVisitOpensWithPlayAndLaterVisitsAreReadyAtOnce) {
    ShowMenu();
    // Already false after the first showing, before Play is pressed. That is why the second visit
    // below comes up ready although Play was never tapped.
    EXPECT_FALSE(framework->once);
    EXPECT_TRUE(Shown("PlayButton"));
    EXPECT_TRUE(Shown(kTitle));
    EXPECT_TRUE(Shown("ZovozObject"));
    EXPECT_TRUE(Shown("RuzezObject"));
    for (const char* name : kMenuButtons) EXPECT_FALSE(Shown(name)) << name;
    EXPECT_FALSE(Shown(kStoreButton));
    EXPECT_FALSE(Shown("MenuWallet"));
    EXPECT_FALSE(Shown("RateUs"));
    EXPECT_FALSE(Shown("DailyRewards"));
    const Vec3 opening = Position(kTitle);
    EXPECT_NE(opening, Position("TitleNewPos"));

    ShowMenu();  // the second visit in the same run
    EXPECT_FALSE(Shown("PlayButton"));
    EXPECT_FALSE(Shown("ZovozObject"));
    EXPECT_FALSE(Shown("RuzezObject"));
    for (const char* name : kMenuButtons) EXPECT_TRUE(Shown(name)) << name;
    EXPECT_TRUE(Shown(kStoreButton));
    EXPECT_TRUE(Shown("MenuWallet"));
    EXPECT_TRUE(Shown("RateUs"));
    // No date has been stored, yet the panel stays shut: a visit that is ready at once does not
    // open it.
    EXPECT_FALSE(Shown("DailyRewards"));
    EXPECT_EQ(Position(kTitle), Position("TitleNewPos"));
    EXPECT_EQ(Find(kTitle)->transform.localScale, (Vec3{1.2f, 1.2f, 1.2f}));
}

TEST_F(MainMenuTest, PlayMovesTheFiguresAndEasesTheTitle) {
    ShowMenu();
    Tap("PlayButton");
    EXPECT_FALSE(Shown("PlayButton"));
    // Read after the tap, since the tap itself runs frames in which figures and title already
    // move.
    const float zovoz = Position("ZovozObject").x;
    const float ruzez = Position("RuzezObject").x;
    const Vec3 title = Position(kTitle);
    const Vec3 target = Position("TitleNewPos");
    Step(0.1);
    EXPECT_NEAR(Position("ZovozObject").x, zovoz - 10.0f, 1e-3f);
    EXPECT_NEAR(Position("RuzezObject").x, ruzez + 10.0f, 1e-3f);
    // A tenth of the remaining distance in a frame of 0.1 s.
    EXPECT_NEAR(Position(kTitle).y, title.y + (target.y - title.y) * 0.1f, 1e-2f);
    EXPECT_EQ(Find(kTitle)->transform.localScale, (Vec3{1.2f, 1.2f, 1.2f}));
}

TEST_F(MainMenuTest, FirstPlayEverRevealsTheMenuAndTheRewardPanelAfterOneAndAHalfSeconds) {
    ShowMenu();
    Tap("PlayButton");  // two frames
    // The tap has used two frames of the 1.5 s, so this stops about 0.05 s short of the reveal.
    // The next 0.1 s carries it across.
    Run(Custom_PlayButton_MainMenu::kRevealDelay - 2.0 / 60.0 - 0.05);
    EXPECT_FALSE(Shown(kMenuButtons[0]));
    EXPECT_FALSE(Shown("DailyRewards"));
    // The date is written when the panel opens, not when Play is pressed.
    EXPECT_EQ(StoredDate(), "<none>");
    Run(0.1);
    for (const char* name : kMenuButtons) EXPECT_TRUE(Shown(name)) << name;
    EXPECT_TRUE(Shown(kStoreButton));
    EXPECT_TRUE(Shown("DailyRewards"));
    EXPECT_EQ(InteractableDay(), 1);
    // The button for day 1 can be pressed while `day` already stands at 2 for the next showing.
    EXPECT_EQ(menu().day, 2);
    EXPECT_EQ(StoredDate(), Text(localClock.Now()));
    EXPECT_TRUE(Log::Contains("Once"));
    EXPECT_TRUE(Shown("ZovozObject"));
    // The figures outlast the reveal and are hidden only after a delay of their own.
    Run(Custom_PlayButton_MainMenu::kHideFiguresDelay);
    EXPECT_FALSE(Shown("ZovozObject"));
    EXPECT_FALSE(Shown("RuzezObject"));
}

TEST_F(MainMenuTest, ThePanelOpensOnceADayHasPassed) {
    const LocalDateTime last{2024, 5, 1, 10, 0, 0};
    struct Case {
        const char* what;
        // The limit is 86400 s, inclusive: 23 h 59 min is 86340 s and stays shut, exactly 24 h
        // opens. A negative span, from a clock turned back, stays shut however long it is.
        std::int64_t secondsLater;
        bool opens;
    };
    for (const Case& c : {Case{"23 h 59 min later", 23 * 3600 + 59 * 60, false},
                          Case{"exactly 24 h later", 24 * 3600, true},
                          Case{"three days later", 3 * 24 * 3600 + 5, true},
                          Case{"clock turned back an hour", -3600, false},
                          Case{"clock turned back two days", -2 * 24 * 3600, false}}) {
        SCOPED_TRACE(c.what);
        StoreDate(last);
        localClock.Set(AddSeconds(last, c.secondsLater));
        StartRun();
        PlayToMenu();
        EXPECT_TRUE(Shown(kMenuButtons[0]));
        EXPECT_EQ(Shown("DailyRewards"), c.opens);
        // Only an opening rewrites the date. If a refused one did too, visiting every few hours
        // would push the reward off for good.
        EXPECT_EQ(StoredDate(), Text(c.opens ? localClock.Now() : last));
        EXPECT_EQ(menu().day, c.opens ? 2 : 1);
    }
}

TEST_F(MainMenuTest, AnUnreadableStoredDateCountsAsDue) {
    struct Case {
        const char* stored;
        const char* logged;  // control characters of a damaged file show by their code
    };
    // The space behind \x07 ends the hex escape; a digit straight after it would be read as part
    // of the character code.
    for (const Case& c :
         {Case{"24.12.2026 18:05:09", "24.12.2026 18:05:09"}, Case{"", ""},
          Case{"not a date", "not a date"}, Case{"\x1b[2J\x07 1/2/26", "\\x1b[2J\\x07 1/2/26"}}) {
        SCOPED_TRACE(c.logged);
        prefs->SetString(Custom_PlayButton_MainMenu::kStringDateKey, c.stored);
        prefs->DeleteKey(Custom_PlayButton_MainMenu::kRewardDueKey);
        StartRun();
        // Cleared for each case, so a message left by an earlier one cannot satisfy the check.
        Log::Clear();
        PlayToMenu();
        EXPECT_TRUE(Shown("DailyRewards"));
        EXPECT_EQ(StoredDate(), Text(localClock.Now()));
        EXPECT_TRUE(Log::Contains("\"" + std::string(c.logged) + "\" cannot be read"));
        EXPECT_FALSE(Log::Contains("\x1b"));
    }
}

TEST_F(MainMenuTest, EachShowingEnablesOneDayButtonAndMovesTheDayOn) {
    struct Case {
        // Days 1 to 5 enable their own button, other values button 1. A day above 5 is set to 1
        // and not counted on, so day 1 comes twice: 5 leaves 6, 6 enables button 1 and leaves 1,
        // and 1 enables it again and leaves 2. Other days just go up by one, as -3 to -2. Because
        // the check for 5 comes before the counting, INT32_MAX does not overflow.
        std::int32_t day;
        int enabled;
        std::int32_t next;
    };
    for (const Case& c :
         {Case{1, 1, 2}, Case{2, 2, 3}, Case{4, 4, 5}, Case{5, 5, 6}, Case{6, 1, 1}, Case{0, 1, 1},
          Case{-3, 1, -2}, Case{INT32_MAX, 1, 1}, Case{INT32_MIN, 1, INT32_MIN + 1}}) {
        SCOPED_TRACE(c.day);
        // Without a stored date the panel is due, so each case gets a showing.
        prefs->DeleteKey(Custom_PlayButton_MainMenu::kStringDateKey);
        StartRun();
        PlayToMenu(c.day);
        EXPECT_EQ(InteractableDay(), c.enabled);
        EXPECT_EQ(menu().day, c.next);
    }
}

TEST_F(MainMenuTest, ClaimingPaysThreeEnergySavesTheWalletAndClosesThePanel) {
    manager().SetGold(120);
    manager().SetEnergy(7);
    PlayToMenu();
    Tap("day1");
    // 7 and the reward of 3; the gold is saved along with it unchanged.
    EXPECT_EQ(manager().GetEnergy(), 10);
    EXPECT_EQ(SavedWallet(), (GameCurrency{120, 10}));
    EXPECT_FALSE(Shown("DailyRewards"));

    // Whatever the day: a claim from code on a later day pays the same.
    menu().day = 4;
    // Called with the panel already closed, so the claim depends neither on the panel nor on the
    // button: 10 and 3 make 13.
    menu().ClaimRewards();
    EXPECT_EQ(SavedWallet(), (GameCurrency{120, 13}));
}

TEST_F(MainMenuTest, AnOpenedRewardStaysDueUntilClaimedWhateverTheDate) {
    PlayToMenu();
    ASSERT_TRUE(Shown("DailyRewards"));
    // Quit (or a kill) before the claim: the next start offers it again, the same day.
    StartRun();
    PlayToMenu();
    EXPECT_TRUE(Shown("DailyRewards"));
    Tap("day1");
    // One reward of 3 although the panel was opened twice: showing it pays nothing.
    EXPECT_EQ(SavedWallet().energy, 3);
    EXPECT_FALSE(prefs->HasKey(Custom_PlayButton_MainMenu::kRewardDueKey));
    // A second store reads the preference file itself, which shows that the removal reached the
    // disk and would survive a kill.
    EXPECT_FALSE(
        PreferenceStore::InDirectory(dir.path()).HasKey(Custom_PlayButton_MainMenu::kRewardDueKey));
    // Claimed: not again until a day has passed.
    StartRun();
    PlayToMenu();
    EXPECT_FALSE(Shown("DailyRewards"));
}

TEST_F(MainMenuTest, AClaimThatCannotBeSavedClosesThePanelAndStaysDue) {
    manager().SetEnergy(7);
    PlayToMenu();
    // Something that is not a file where the wallet goes: the save fails.
    std::filesystem::remove(walletFile());
    // A directory of the same name cannot be written as a file, which makes the save fail without
    // touching permissions.
    std::filesystem::create_directory(walletFile());
    Tap("day1");
    EXPECT_FALSE(Shown("DailyRewards"));
    EXPECT_EQ(manager().GetEnergy(), 7);  // what the game shows is what is saved
    EXPECT_EQ(manager().failedSaves(), 1);
    // The mark goes only after a successful save, so the reward is not lost with the failed one.
    EXPECT_TRUE(prefs->HasKey(Custom_PlayButton_MainMenu::kRewardDueKey));
    // Frees the path again, so the next run finds a usable place for the wallet.
    std::filesystem::remove(walletFile());
    StartRun();
    PlayToMenu();
    EXPECT_TRUE(Shown("DailyRewards"));
}

TEST_F(MainMenuTest, ClaimingAtTheTopOfTheRangeKeepsTheWalletThere) {
    // One below the top: adding 3 would overflow, so the sum has to stop at INT32_MAX.
    manager().SetEnergy(INT32_MAX - 1);
    PlayToMenu();
    menu().ClaimRewards();
    EXPECT_EQ(manager().GetEnergy(), INT32_MAX);
    EXPECT_EQ(SavedWallet().energy, INT32_MAX);
}

TEST_F(MainMenuTest, QuittingWritesMainMenuOnce) {
    ShowMenu();
    EXPECT_FALSE(prefs->HasKey(Custom_PlayButton_MainMenu::kMainMenuOnceKey));
    engine.Quit();
    EXPECT_TRUE(prefs->HasKey(Custom_PlayButton_MainMenu::kMainMenuOnceKey));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs->GetInt(Custom_PlayButton_MainMenu::kMainMenuOnceKey, -1), 0);
}

TEST_F(MainMenuTest, EachShowingOfAnObjectStartsItsAnimationAgain) {
    GameObject& button = engine.CreateObject("AnimatedButton");
    auto& anim = button.AddBehaviour<Animator>();
    button.AddBehaviour<ButtonsFirstAnimation>();
    // True as soon as the behaviour is added, without a frame having run.
    EXPECT_TRUE(anim.GetBool(ButtonsFirstAnimation::kParameter));
    for (int showing = 0; showing < 2; ++showing) {
        // Reset by hand before hiding, so the later true can only come from showing the object
        // again; hiding alone must leave it false.
        anim.SetBool(ButtonsFirstAnimation::kParameter, false);
        button.SetActive(false);
        EXPECT_FALSE(anim.GetBool(ButtonsFirstAnimation::kParameter));
        button.SetActive(true);
        EXPECT_TRUE(anim.GetBool(ButtonsFirstAnimation::kParameter));
    }
}

// What the player sees of it: the menu buttons fade in as they appear, on the first visit's
// reveal and again on a later visit.
TEST_F(MainMenuTest, TheMenuButtonsFadeInAsTheyAppear) {
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        if (visit == 0) {
            PlayToMenu();
        } else {
            ShowMenu();
        }
        for (const char* name : kMenuButtons) {
            ASSERT_TRUE(Shown(name)) << name;
            // Only a few frames after the buttons appear, so the fade must still be in its first
            // half; 0.5 s later it has finished.
            EXPECT_LT(Widget<Button>(name)->alpha, 0.5f) << name;
        }
        Run(0.5);
        for (const char* name : kMenuButtons) EXPECT_EQ(Widget<Button>(name)->alpha, 1.0f) << name;
    }
}

TEST_F(MainMenuTest, TapsUnderTheOpenRewardPanelDoNothing) {
    PlayToMenu();
    ASSERT_TRUE(Shown("DailyRewards"));
    // Each of these would leave a different trace: a screen change, a request to quit or an opened
    // address.
    for (const char* name : {kMenuButtons[0], kMenuButtons[4], kStoreButton, "RateUs"}) {
        Tap(name);
        EXPECT_EQ(framework->screenFlow().currentScreenName(),
                  framework->screenFlow().NameOf(ScreenRole::MainMenu))
            << name;
        // A change may be requested now and carried out in a later frame, so the current screen's
        // name alone would not show it.
        EXPECT_FALSE(framework->screenFlow().screenChangePending()) << name;
        EXPECT_FALSE(engine.quitRequested()) << name;
    }
    EXPECT_TRUE(urls.opened().empty());
    // Once claimed, the panel is gone and the buttons answer again.
    Tap("day1");
    Tap(kStoreButton);
    EXPECT_TRUE(Await(framework->screenFlow().NameOf(ScreenRole::Store)));
}

TEST_F(MainMenuTest, TheReadyMenuShowsTheWalletAndTheRateButton) {
    manager().SetGold(250);
    PlayToMenu();
    Tap("day1");
    // Gives the labels a frame to take over the claimed amount.
    Step();
    EXPECT_EQ(Widget<Label>("coin")->text, "250");
    // The daily reward alone, as the wallet started without energy.
    EXPECT_EQ(Widget<Label>("energy")->text, "3");
    Tap("RateUs");
    ASSERT_EQ(urls.opened().size(), 1u);
    EXPECT_EQ(urls.opened()[0], "https://play.google.com/store/apps/details?id=org.fightdeck.game");
}

TEST_F(MainMenuTest, TheStoreButtonShowsTheStore) {
    ShowMenu();
    // The second visit has the store button from the start and no reward panel over it to swallow
    // the tap.
    ShowMenu();
    Tap(kStoreButton);
    EXPECT_TRUE(Await(framework->screenFlow().NameOf(ScreenRole::Store)));
}

}  // namespace
}  // namespace fd::test
