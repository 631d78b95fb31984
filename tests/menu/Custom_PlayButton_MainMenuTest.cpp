#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "menu/ButtonsFirstAnimation.h"
#include "menu/Custom_PlayButton_MainMenu.h"
#include "menu/MenuFixture.h"
#include "menu/RegionalDateFormat.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd::test {
namespace {

constexpr const char* kMenuScene = "Menu";
constexpr const char* kMenuButtons[] = {"StoryModeButton", "FightModeButton", "OptionButton",
                                        "CreditsButton", "ExitButton"};

class MainMenuTest : public MenuFixture {
  protected:
    MainMenuTest() { RegisterMenu(); }

    // The menu's objects in the places the tests rely on: the title at (540, 1400), its
    // final place at (540, 1700), the figures at 300 and 780.
    void RegisterMenu() {
        engine.RegisterScene(kMenuScene, [this](Engine& e) {
            GameObject& root = ScreenLayout::Root(e, kMenuScene);
            auto& menu = root.AddBehaviour<Custom_PlayButton_MainMenu>(*framework);
            menu.day = startDay;
            auto ref = [&root](const char* name) { return root.Find(name)->ref(); };
            ScreenLayout::AddLabel(root, "GameTitle", "Fightdeck", {540, 1400}, {800, 200});
            ScreenLayout::AddArea(root, "TitleNewPos", {540, 1700}, {10, 10});
            ScreenLayout::AddImage(root, "ZovozObject", {300, 900}, {300, 600}, {1, 0, 0, 1});
            ScreenLayout::AddImage(root, "RuzezObject", {780, 900}, {300, 600}, {0, 0, 1, 1});
            float y = 1300;
            for (const char* name : kMenuButtons) {
                Button& b = ScreenLayout::AddButton(root, name, name, {540, y}, {600, 120}, [] {});
                b.gameObject().AddBehaviour<Animator>();
                b.gameObject().AddBehaviour<ButtonsFirstAnimation>();
                y -= 160;
            }
            ScreenLayout::AddButton(root, "PlayButton", "Play", {540, 500}, {500, 150},
                                    [&menu] { menu.OnPlayPressed(); });
            ScreenLayout::AddButton(root, "StoreButton", "Store", {540, 300}, {500, 150},
                                    [&menu] { menu.GotoStore(); });
            Image& panel = ScreenLayout::AddImage(root, "DailyRewards", {540, 960}, {1000, 800},
                                                  {0.1f, 0.1f, 0.1f, 1});
            panel.gameObject().SetActive(false);
            BehaviourRef<Button>* days[] = {&menu.day1, &menu.day2, &menu.day3, &menu.day4,
                                            &menu.day5};
            for (int i = 0; i < 5; ++i) {
                Button& b =
                    ScreenLayout::AddButton(panel.gameObject(), "day" + std::to_string(i + 1),
                                            "Day", {140.0f + 200.0f * float(i), 960}, {180, 180},
                                            [&menu] { menu.ClaimRewards(); });
                *days[i] = BehaviourRef<Button>(b.gameObject().ref(), &b);
            }
            menu.GameTitle = ref("GameTitle");
            menu.StoryModeButton = ref("StoryModeButton");
            menu.FightModeButton = ref("FightModeButton");
            menu.OptionButton = ref("OptionButton");
            menu.CreditsButton = ref("CreditsButton");
            menu.ExitButton = ref("ExitButton");
            menu.PlayButton = ref("PlayButton");
            menu.StoreButton = ref("StoreButton");
            menu.TitleNewPos = ref("TitleNewPos");
            menu.DailyRewards = ref("DailyRewards");
            menu.ZovozObject = ref("ZovozObject");
            menu.RuzezObject = ref("RuzezObject");
        });
    }

    void ShowMenu() {
        engine.LoadScene(kMenuScene);
        Step();
    }
    Custom_PlayButton_MainMenu& menu() {
        return *Find(kMenuScene)->GetBehaviour<Custom_PlayButton_MainMenu>();
    }
    // The first visit of a run, Play pressed, and the 1.5 s until the menu appears (the
    // menu items show in the frame after the reveal).
    void PlayToMenu() {
        ShowMenu();
        Tap("PlayButton");
        Run(Custom_PlayButton_MainMenu::kRevealDelay + 0.05);
    }
    std::string StoredDate() const {
        return prefs->GetString(Custom_PlayButton_MainMenu::kStringDateKey, "<none>");
    }
    std::string Text(const LocalDateTime& t) const {
        return RegionalDateFormat::FromEnvironment().Format(t);
    }
    void StoreDate(const LocalDateTime& t) {
        prefs->SetString(Custom_PlayButton_MainMenu::kStringDateKey, Text(t));
    }
    int InteractableDay() {
        int found = 0;
        for (int i = 1; i <= 5; ++i) {
            if (Widget<Button>("day" + std::to_string(i))->interactable) {
                EXPECT_EQ(found, 0) << "two day buttons can be pressed";
                found = i;
            }
        }
        return found;
    }

    std::int32_t startDay = 1;
};

TEST_F(MainMenuTest, FirstVisitOpensWithPlayAndLaterVisitsAreReadyAtOnce) {
    ShowMenu();
    EXPECT_FALSE(Framework::once);
    EXPECT_TRUE(Shown("PlayButton"));
    EXPECT_TRUE(Shown("GameTitle"));
    EXPECT_TRUE(Shown("ZovozObject"));
    EXPECT_TRUE(Shown("RuzezObject"));
    for (const char* name : kMenuButtons) EXPECT_FALSE(Shown(name)) << name;
    EXPECT_FALSE(Shown("StoreButton"));
    EXPECT_FALSE(Shown("DailyRewards"));
    EXPECT_EQ(Find("GameTitle")->transform.position, (Vec3{540, 1400, 0}));

    ShowMenu();  // the second visit in the same run
    EXPECT_FALSE(Shown("PlayButton"));
    EXPECT_FALSE(Shown("ZovozObject"));
    EXPECT_FALSE(Shown("RuzezObject"));
    for (const char* name : kMenuButtons) EXPECT_TRUE(Shown(name)) << name;
    EXPECT_TRUE(Shown("StoreButton"));
    EXPECT_FALSE(Shown("DailyRewards"));
    EXPECT_EQ(Find("GameTitle")->transform.position, (Vec3{540, 1700, 0}));
    EXPECT_EQ(Find("GameTitle")->transform.localScale, (Vec3{1.2f, 1.2f, 1.2f}));
}

TEST_F(MainMenuTest, PlayMovesTheFiguresAndEasesTheTitle) {
    ShowMenu();
    Tap("PlayButton");
    EXPECT_FALSE(Shown("PlayButton"));
    const float zovoz = Find("ZovozObject")->transform.position.x;
    const float ruzez = Find("RuzezObject")->transform.position.x;
    const float title = Find("GameTitle")->transform.position.y;
    Step(0.1);
    EXPECT_NEAR(Find("ZovozObject")->transform.position.x, zovoz - 10.0f, 1e-3f);
    EXPECT_NEAR(Find("RuzezObject")->transform.position.x, ruzez + 10.0f, 1e-3f);
    // A tenth of the remaining distance in a frame of 0.1 s.
    EXPECT_NEAR(Find("GameTitle")->transform.position.y, title + (1700.0f - title) * 0.1f, 1e-2f);
    EXPECT_EQ(Find("GameTitle")->transform.localScale, (Vec3{1.2f, 1.2f, 1.2f}));
}

TEST_F(MainMenuTest, FirstPlayEverRevealsTheMenuAndTheRewardPanelAfterOneAndAHalfSeconds) {
    ShowMenu();
    Tap("PlayButton");  // two frames
    Run(Custom_PlayButton_MainMenu::kRevealDelay - 2.0 / 60.0 - 0.05);
    EXPECT_FALSE(Shown("StoryModeButton"));
    EXPECT_FALSE(Shown("DailyRewards"));
    EXPECT_EQ(StoredDate(), "<none>");
    Run(0.1);
    for (const char* name : kMenuButtons) EXPECT_TRUE(Shown(name)) << name;
    EXPECT_TRUE(Shown("StoreButton"));
    EXPECT_TRUE(Shown("DailyRewards"));
    EXPECT_EQ(InteractableDay(), 1);
    EXPECT_EQ(menu().day, 2);
    EXPECT_EQ(StoredDate(), Text(localClock.Now()));
    EXPECT_TRUE(Log::Contains("Once"));
    EXPECT_TRUE(Shown("ZovozObject"));
    Run(Custom_PlayButton_MainMenu::kHideFiguresDelay);
    EXPECT_FALSE(Shown("ZovozObject"));
    EXPECT_FALSE(Shown("RuzezObject"));
}

TEST_F(MainMenuTest, ThePanelOpensOnceADayHasPassed) {
    const LocalDateTime last{2024, 5, 1, 10, 0, 0};
    struct Case {
        const char* what;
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
        EXPECT_TRUE(Shown("StoryModeButton"));
        EXPECT_EQ(Shown("DailyRewards"), c.opens);
        EXPECT_EQ(StoredDate(), Text(c.opens ? localClock.Now() : last));
        EXPECT_EQ(menu().day, c.opens ? 2 : 1);
    }
}

TEST_F(MainMenuTest, AnUnreadableStoredDateCountsAsDue) {
    for (const char* stored : {"24.12.2026 18:05:09", "", "not a date"}) {
        SCOPED_TRACE(stored);
        prefs->SetString(Custom_PlayButton_MainMenu::kStringDateKey, stored);
        StartRun();
        Log::Clear();
        PlayToMenu();
        EXPECT_TRUE(Shown("DailyRewards"));
        EXPECT_EQ(StoredDate(), Text(localClock.Now()));
        EXPECT_TRUE(Log::Contains("\"" + std::string(stored) + "\" cannot be read"));
    }
}

TEST_F(MainMenuTest, EachShowingEnablesOneDayButtonAndMovesTheDayOn) {
    struct Case {
        std::int32_t day;
        int enabled;
        std::int32_t next;
    };
    for (const Case& c :
         {Case{1, 1, 2}, Case{2, 2, 3}, Case{4, 4, 5}, Case{5, 5, 6}, Case{6, 1, 1}, Case{0, 1, 1},
          Case{-3, 1, -2}, Case{INT32_MAX, 1, 1}, Case{INT32_MIN, 1, INT32_MIN + 1}}) {
        SCOPED_TRACE(c.day);
        prefs->DeleteKey(Custom_PlayButton_MainMenu::kStringDateKey);
        startDay = c.day;
        StartRun();
        PlayToMenu();
        EXPECT_EQ(InteractableDay(), c.enabled);
        EXPECT_EQ(menu().day, c.next);
    }
}

TEST_F(MainMenuTest, ClaimingPaysThreeEnergySavesTheWalletAndClosesThePanel) {
    manager().SetGold(120);
    manager().SetEnergy(7);
    PlayToMenu();
    Tap("day1");
    EXPECT_EQ(manager().GetEnergy(), 10);
    EXPECT_EQ(SavedWallet(), (GameCurrency{120, 10}));
    EXPECT_FALSE(Shown("DailyRewards"));

    // Whatever the day: a claim from code on a later day pays the same.
    menu().day = 4;
    menu().ClaimRewards();
    EXPECT_EQ(SavedWallet(), (GameCurrency{120, 13}));
}

TEST_F(MainMenuTest, ClaimingAtTheTopOfTheRangeKeepsTheWalletThere) {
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
    EXPECT_EQ(prefs->GetInt(Custom_PlayButton_MainMenu::kMainMenuOnceKey, -1), 0);
}

TEST_F(MainMenuTest, EachShowingOfAMenuButtonStartsItsAnimationAgain) {
    ShowMenu();
    auto* anim = Widget<Animator>("StoryModeButton");
    Tap("PlayButton");
    anim->SetBool(ButtonsFirstAnimation::kParameter, false);
    Run(Custom_PlayButton_MainMenu::kRevealDelay + 0.05);
    EXPECT_TRUE(anim->GetBool(ButtonsFirstAnimation::kParameter));
    anim->SetBool(ButtonsFirstAnimation::kParameter, false);
    Find("StoryModeButton")->SetActive(false);
    EXPECT_FALSE(anim->GetBool(ButtonsFirstAnimation::kParameter));
    Find("StoryModeButton")->SetActive(true);
    EXPECT_TRUE(anim->GetBool(ButtonsFirstAnimation::kParameter));
}

TEST_F(MainMenuTest, TheStoreButtonShowsTheStore) {
    ShowMenu();
    ShowMenu();
    Tap("StoreButton");
    EXPECT_TRUE(Await(framework->screens.store));
}

}  // namespace
}  // namespace fd::test
