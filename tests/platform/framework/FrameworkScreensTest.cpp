/*
 * Shows the framework's screens by role, taps their buttons and checks the layout, navigation,
 * game mode, volumes, stages and portraits that result. The fixture seats two of four fighters
 * before each test. Rebuild replaces the framework and its rosters, so a test that rebuilds and
 * needs fighters has to seat them again. Show runs the frame that applies a change, while a tap
 * only sets one going, which is why taps that lead elsewhere are followed by Await.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/framework/FighterArt.h"
#include "platform/framework/FrameworkFixture.h"
#include "platform/framework/FrameworkScreens.h"
#include "platform/framework/PlayerCardLoader.h"
#include "platform/framework/screens/LoadingBattleScreen.h"
#include "platform/framework/screens/OptionsScreen.h"
#include "platform/framework/screens/PlayerPortrait.h"
#include "platform/framework/screens/StageSelectionScreen.h"
#include "platform/io/PreferenceStore.h"
#include "support/RecordingRenderer.h"
#include "support/TempDir.h"

namespace fd {
namespace {

using test::FrameworkFixture;

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one from x =
// 0 to 10 and one starting at x = 10 fail at 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The cast finds any behaviour derived from UiWidget, so a plain container object, which has none,
// is told apart from something that is drawn or pressed.
bool HasWidget(const GameObject& o) {
    return std::any_of(o.behaviours().begin(), o.behaviours().end(),
                       [](const auto& b) { return dynamic_cast<UiWidget*>(b.get()) != nullptr; });
}

class FrameworkScreensTest : public FrameworkFixture {
  protected:
    FrameworkScreensTest() {
        roster = UseFighters(4);
        f().rosters().SetPlayerCharacter(1, roster[0]);
        f().rosters().SetPlayerCharacter(2, roster[1]);
    }
    // Plain pointers that own nothing; they hold only as long as the framework's rosters keep
    // these fighters. Fill this again after a Rebuild.
    std::vector<FighterDefinition*> roster;
};

struct ScreenCase {
    std::string name;
    // Names or paths looked up from the screen's root, so a button inside a panel is written with
    // the panel's name, as in "Controls/OnAttack".
    std::vector<std::string> buttons;
};

// Every screen is a real screen: a root named after it with a full background, buttons that
// a thumb can hit, labels that fit, everything on the canvas and nothing on top of anything
// else.
TEST_F(FrameworkScreensTest, EveryScreenIsLaidOutOnThePortraitCanvas) {
    const ScreenFlow& n = f().screenFlow();
    const ScreenCase cases[] = {
        {n.NameOf(ScreenRole::MainMenu),
         {"StoryModeButton", "FightModeButton", "OptionButton", "CreditsButton", "ExitButton"}},
        {n.NameOf(ScreenRole::Options),
         {"OnMusicDown", "OnMusicUp", "OnSoundDown", "OnSoundUp", "OnBack"}},
        {n.NameOf(ScreenRole::Credits), {"OnBack"}},
        {n.NameOf(ScreenRole::StoryModeOpening), {"OnContinue", "OnBack"}},
        {n.NameOf(ScreenRole::StageSelection), {"Stage1", "Stage2", "Stage3", "OnBack"}},
        {n.NameOf(ScreenRole::LoadingBattle), {"OnContinue"}},
        {n.NameOf(ScreenRole::VersusMode),
         {"OnVersusCPU", "OnTraining", "OnNetworkGame", "OnBack"}},
        {n.NameOf(ScreenRole::NetworkGame), {"OnBack"}},
        {n.NameOf(ScreenRole::Fight),
         {"Controls/OnAttack", "Controls/OnSpecial", "Controls/OnBlock", "OnPause"}},
        {n.NameOf(ScreenRole::GameOver), {"OnRetry", "GoToMainMenu"}},
        {n.NameOf(ScreenRole::VersusModeSelection), {"OnFight", "OnBack"}},
        {n.NameOf(ScreenRole::StoryModeLoading), {"OnNext"}},
        {n.NameOf(ScreenRole::Victory), {"OnNext", "GoToMainMenu"}},
        {n.NameOf(ScreenRole::Congratulations), {"OnNext", "GoToMainMenu"}},
    };
    // Serves only to measure text; nothing is drawn through it.
    NullRenderer measure;
    for (const ScreenCase& c : cases) {
        // Puts the screen's name into every failure below, since the same checks run for all the
        // cases.
        SCOPED_TRACE(c.name);
        Show(c.name);
        ASSERT_EQ(f().screenFlow().currentScreenName(), c.name);
        GameObject* root = Find(c.name);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->parent(), nullptr);
        GameObject* background = root->FindChild("Background");
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->WorldRect(), (Rect{0.0f, 0.0f, kCanvasWidth, kCanvasHeight}));
        for (const std::string& b : c.buttons) {
            GameObject* o = root->Find(b);
            ASSERT_NE(o, nullptr) << b;
            EXPECT_NE(o->GetBehaviour<Button>(), nullptr) << b;
        }
        std::vector<GameObject*> laidOut;
        for (GameObject* o : root->children()) {
            // The background covers the whole canvas, so it would overlap everything and is left
            // out of the pairwise check.
            if (o == background) continue;
            const Rect r = o->WorldRect();
            EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= kCanvasWidth &&
                        r.y + r.height <= kCanvasHeight)
                << o->name() << " leaves the canvas";
            // The size rule is applied to buttons directly under the root, since the loop goes
            // over the root's own children.
            if (o->GetBehaviour<Button>() != nullptr) {
                EXPECT_GE(r.width, 130.0f) << o->name();
                EXPECT_GE(r.height, 130.0f) << o->name();
            }
            // A label has to fit its box in both directions: the font size may not exceed the
            // height, and the text measured at that size may not exceed the width.
            if (const Label* l = o->GetBehaviour<Label>()) {
                EXPECT_GE(l->fontSize, 40.0f) << o->name();
                EXPECT_LE(l->fontSize, r.height) << o->name();
                EXPECT_LE(measure.TextWidth(l->text, l->fontSize), r.width)
                    << o->name() << ": \"" << l->text << "\"";
            }
            // Panels shown later (pause, results) lie over the rest on purpose.
            if (o->activeSelf() && (HasWidget(*o) || o->name().ends_with("Cards")))
                laidOut.push_back(o);
        }
        // The inner index starts after the outer one, so each pair is compared once and no object
        // is compared with itself.
        for (std::size_t i = 0; i < laidOut.size(); ++i) {
            for (std::size_t k = i + 1; k < laidOut.size(); ++k) {
                EXPECT_FALSE(Overlap(laidOut[i]->WorldRect(), laidOut[k]->WorldRect()))
                    << laidOut[i]->name() << " overlaps " << laidOut[k]->name();
            }
        }
    }
}

TEST_F(FrameworkScreensTest, MainMenuButtonsLeadToTheirScreens) {
    struct Case {
        const char* button;
        std::string screen;
    };
    const Case cases[] = {
        {"StoryModeButton", f().screenFlow().NameOf(ScreenRole::CharacterSelection)},
        {"FightModeButton", f().screenFlow().NameOf(ScreenRole::VersusMode)},
        {"OptionButton", f().screenFlow().NameOf(ScreenRole::Options)},
        {"CreditsButton", f().screenFlow().NameOf(ScreenRole::Credits)},
    };
    // Each tap leaves the main menu, so every round shows it again first.
    for (const Case& c : cases) {
        Show(f().screenFlow().NameOf(ScreenRole::MainMenu));
        Tap(c.button);
        EXPECT_TRUE(Await(c.screen, 1.0)) << c.button;
    }
    Show(f().screenFlow().NameOf(ScreenRole::MainMenu));
    // Tap has run both the press and the release frame when it returns, so the mode can be read at
    // once, without waiting for the next screen.
    Tap("StoryModeButton");
    EXPECT_EQ(f().gameMode, GameMode::StoryMode);
    Show(f().screenFlow().NameOf(ScreenRole::MainMenu));
    // Checked before the tap as well, so that the request is known to come from the exit button
    // and not from an earlier step.
    EXPECT_FALSE(engine.quitRequested());
    Tap("ExitButton");
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(FrameworkScreensTest, FightModeChoicesSetTheGameMode) {
    struct Case {
        const char* button;
        GameMode mode;
        std::string screen;
    };
    const Case cases[] = {
        {"OnVersusCPU", GameMode::VersusMode,
         f().screenFlow().NameOf(ScreenRole::VersusModeSelection)},
        {"OnTraining", GameMode::TrainingRoom,
         f().screenFlow().NameOf(ScreenRole::CharacterSelection)},
        {"OnNetworkGame", GameMode::NetworkGame, f().screenFlow().NameOf(ScreenRole::NetworkGame)},
        {"OnBack", GameMode::None, f().screenFlow().NameOf(ScreenRole::MainMenu)},
    };
    for (const Case& c : cases) {
        // Reset for every case, so a mode set by the previous button cannot pass for this one's.
        // For OnBack the expected None shows that going back chooses no mode.
        f().gameMode = GameMode::None;
        Show(f().screenFlow().NameOf(ScreenRole::VersusMode));
        Tap(c.button);
        EXPECT_TRUE(Await(c.screen, 1.0)) << c.button;
        EXPECT_EQ(f().gameMode, c.mode) << c.button;
    }
    // Training is against the first fighter of the training-room roster.
    f().rosters().SetPlayerCharacter(2, nullptr);
    // Player 2's seat was emptied just before, because the fixture had put roster[1] there;
    // roster[0] can then only come from the training button.
    Show(f().screenFlow().NameOf(ScreenRole::VersusMode));
    Tap("OnTraining");
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), roster[0]);
    // Widget gives null unless exactly one object has the name, so this shows that the message is
    // not there before the network screen is shown.
    EXPECT_EQ(Widget<Label>("networkMessage"), nullptr);
    Show(f().screenFlow().NameOf(ScreenRole::NetworkGame));
    EXPECT_EQ(Widget<Label>("networkMessage")->text, "Network play is not available.");
    Tap("OnBack");
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::VersusMode), 1.0));
}

TEST_F(FrameworkScreensTest, OptionsStepTheVolumesAndKeepThemInThePreferences) {
    test::TempDir dir;
    PreferenceStore prefs(dir.path() + "/prefs.txt");
    PlatformServices services;
    services.preferences = &prefs;
    // The volumes are read from the preferences when a framework starts, so the store has to be in
    // the services before the framework is built.
    Rebuild(services);
    Show(f().screenFlow().NameOf(ScreenRole::Options));
    EXPECT_FLOAT_EQ(Widget<Slider>("musicVolume")->value(), 1.0f);
    // A button whose step would go past the end says so before it is pressed.
    auto dimmed = [&](const char* button) { return Widget<Button>(button)->dimmed; };
    EXPECT_TRUE(dimmed("OnMusicUp"));
    EXPECT_FALSE(dimmed("OnMusicDown"));
    // A press on a dimmed button must leave the volume where it is instead of stepping past 1.0.
    Tap("OnMusicUp");  // already at the top
    EXPECT_FLOAT_EQ(f().audio().musicVolume(), 1.0f);
    // Three steps of a tenth take the music from 1.0 to 0.7, and the single sound step gives 0.9.
    // The preferences hold these as whole percentages, 70 and 90.
    for (int i = 0; i < 3; ++i) Tap("OnMusicDown");
    EXPECT_FALSE(dimmed("OnMusicUp"));
    Tap("OnSoundDown");
    EXPECT_FLOAT_EQ(f().audio().musicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(Widget<Slider>("musicVolume")->value(), 0.7f);
    EXPECT_EQ(Widget<Label>("musicValue")->text, "70%");
    // The fixture's recording device is checked beside the framework's own volume, so a change
    // that never reached the device would be noticed.
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio.soundVolume(), 0.9f);
    EXPECT_EQ(prefs.GetInt("MusicVolume"), 70);
    EXPECT_EQ(prefs.GetInt("SoundVolume"), 90);
    // Nine taps bring 0.9 down to 0; the three beyond that must leave it there and not go
    // negative.
    for (int i = 0; i < 12; ++i) Tap("OnSoundDown");
    EXPECT_FLOAT_EQ(f().audio().soundVolume(), 0.0f);
    EXPECT_EQ(prefs.GetInt("SoundVolume"), 0);
    EXPECT_TRUE(dimmed("OnSoundDown"));
    EXPECT_FALSE(dimmed("OnSoundUp"));

    // The next run starts with what was kept; values out of range are brought back into it.
    prefs.SetInt("MusicVolume", 250);
    // Rebuilding with the same services stands for a new run: the framework is new, the store is
    // not. The stored 250 percent comes back as 1.0, and the sound stays at the 0 kept above.
    Rebuild(services);
    EXPECT_FLOAT_EQ(f().audio().musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(f().audio().soundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.soundVolume(), 0.0f);
    Show(f().screenFlow().NameOf(ScreenRole::Options));
    EXPECT_FLOAT_EQ(Widget<Slider>("soundVolume")->value(), 0.0f);
    // Show has run one frame and no button has been pressed, so the dimming must come from showing
    // the screen and not from a step.
    EXPECT_TRUE(dimmed("OnSoundDown")) << "from the screen's first frame";
    Tap("OnBack");
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::MainMenu), 1.0));
}

// Stepped is called without a screen, so this needs no fixture. The comparisons are exact on
// purpose: repeated float additions can drift, whereas each step has to land on the float nearest
// to its tenth.
TEST(OptionsScreenStep, StaysOnTheTenthsGridWithinRange) {
    float v = 0.0f;
    for (int i = 0; i < 7; ++i) v = OptionsScreen::Stepped(v, OptionsScreen::kStep);
    EXPECT_EQ(v, 0.7f);
    // Steps past an end stop there: 0.05 - 0.1 gives 0 and 0.95 + 0.1 gives 1.
    EXPECT_EQ(OptionsScreen::Stepped(0.05f, -0.1f), 0.0f);
    EXPECT_EQ(OptionsScreen::Stepped(0.95f, 0.1f), 1.0f);
    // A value that is not a number counts as 0 before the step, so the result is 0.1 and the NaN
    // is not carried on.
    EXPECT_EQ(OptionsScreen::Stepped(std::numeric_limits<float>::quiet_NaN(), 0.1f), 0.1f);
}

// Records what the shown screen's labels said when the card loaders ran.
struct LoaderCall {
    // The entry holds copies of the texts, because the test reads both entries after the first
    // screen has been replaced by the second.
    std::string screen;
    std::string player1Name;
    std::string stage;
    std::string cards1;
    std::string cards2;
};

// The game's card loader as a screen extension puts it on a screen.
class RecordingCardLoader : public PlayerCardLoader {
  public:
    // The vector belongs to the test, since a loader lives on the object of its screen and goes
    // away with it.
    explicit RecordingCardLoader(std::vector<LoaderCall>& calls) : calls_(calls) {}
    void LoadPlayerCards(FrameworkScreen& screen, GameObject& cards1, GameObject& cards2) override {
        GameObject& root = screen.gameObject();
        // The labels are used without a null check, so this loader can only be put on a screen
        // whose root has both a "player1Name" and a "stageName" label.
        calls_.push_back({root.name(), root.FindChild("player1Name")->GetBehaviour<Label>()->text,
                          root.FindChild("stageName")->GetBehaviour<Label>()->text, cards1.Path(),
                          cards2.Path()});
    }

  private:
    std::vector<LoaderCall>& calls_;
};

TEST_F(FrameworkScreensTest, CardLoadersRunAtTheirPointOfTheShownOperation) {
    std::vector<LoaderCall> calls;
    // Both names are kept as strings of the test's own, so they can still be used after Rebuild
    // has dropped the framework they came from.
    const std::string loading = f().screenFlow().NameOf(ScreenRole::LoadingBattle);
    const std::string stages = f().screenFlow().NameOf(ScreenRole::StageSelection);
    // The extensions go in through Rebuild's callback because it runs before the screens are
    // installed.
    Rebuild({}, [&](GameRegistry& game) {
        for (const std::string& screen : {loading, stages}) {
            game.screens().Extend(screen, [&calls](ScreenBuild& b) {
                b.root->AddBehaviour<RecordingCardLoader>(calls);
            });
        }
    });
    // The rebuilt framework has rosters of its own, so the fighters seated by the fixture's
    // constructor have to be replaced.
    roster = UseFighters(4);
    f().rosters().SetPlayerCharacter(1, roster[0]);
    f().rosters().SetPlayerCharacter(2, roster[1]);
    Show(stages);
    Show(loading);
    // One call for each screen shown, in the order shown: stage selection first, then loading.
    ASSERT_EQ(calls.size(), 2U);
    // Stage selection: after the names, before the stage display.
    EXPECT_EQ(calls[0].player1Name, "F0");
    EXPECT_EQ(calls[0].stage, "");
    EXPECT_EQ(calls[0].cards1, stages + "/player1Cards");
    EXPECT_EQ(calls[0].cards2, stages + "/player2Cards");
    // Loading battle: straight after the base step, before anything else.
    EXPECT_EQ(calls[1].player1Name, "");
    EXPECT_EQ(calls[1].stage, "");
    EXPECT_EQ(calls[1].cards1, loading + "/player1Cards");
    // The same label was still empty when the loader ran; now it holds the name, so the loading
    // screen fills it after the loader.
    EXPECT_EQ(Widget<Label>(loading + "/player1Name")->text, "F0");
    EXPECT_EQ(Widget<Label>(loading + "/player2Name")->text, "F1");
    // The framework draws no cards of its own beside the game's.
    EXPECT_EQ(Find("player1Cards/F0"), nullptr);
}

TEST_F(FrameworkScreensTest, WithoutTheGamesCardLoaderTheCardAreasStayEmpty) {
    roster = UseFighters(3);
    f().rosters().SetPlayerCharacter(1, roster[0]);
    f().rosters().SetPlayerCharacter(2, roster[2]);
    Show(f().screenFlow().NameOf(ScreenRole::StageSelection));
    EXPECT_EQ(
        Widget<Label>(f().screenFlow().NameOf(ScreenRole::StageSelection) + "/player1Name")->text,
        "F0");
    // The two areas exist on the screen even without a loader; only their contents are absent.
    EXPECT_TRUE(Find("player1Cards")->children().empty());
    EXPECT_TRUE(Find("player2Cards")->children().empty());
}

TEST_F(FrameworkScreensTest, AStageButtonChoosesTheStageAndLoadsTheBattle) {
    // Versus mode is set because the last step checks where OnBack leads in that mode.
    f().gameMode = GameMode::VersusMode;
    Show(f().screenFlow().NameOf(ScreenRole::StageSelection));
    EXPECT_EQ(Widget<Label>("stageName")->text, "Stage: Dojo");
    Tap("Stage2");
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::LoadingBattle), 1.0));
    // Stages are numbered from 1, so the second button selects 2, and the loading screen then
    // names the second stage.
    EXPECT_EQ(f().selectedStage, 2);
    EXPECT_EQ(Widget<Label>("stageName")->text, "Stage: Harbour");
    Show(f().screenFlow().NameOf(ScreenRole::StageSelection));
    Tap("OnBack");
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::VersusModeSelection), 1.0));
}

// The stage buttons are the game's stages: named after them, and only as many as it has.
TEST_F(FrameworkScreensTest, TheStageButtonsFollowTheGamesStages) {
    const std::string screen = f().screenFlow().NameOf(ScreenRole::StageSelection);
    Show(screen);
    EXPECT_EQ(Widget<Label>("Stage3")->text, "Rooftop");
    f().SetStages(Stages({{"Dock", {0.1f, 0.2f, 0.3f, 1.0f}, ""}, {"Roof", {}, ""}}));
    // The buttons take their names when the screen is shown, so it is shown again after the stages
    // change.
    Show(screen);
    EXPECT_EQ(Widget<Label>("Stage1")->text, "Dock");
    EXPECT_EQ(Widget<Label>("Stage2")->text, "Roof");
    // The surplus button stays in the scene but is switched off, so Find still returns it.
    EXPECT_FALSE(Find("Stage3")->activeSelf());
    // A stage the game does not have is refused, also when asked for directly.
    auto* stages = Find(screen)->GetBehaviour<StageSelectionScreen>();
    // Called directly because the third button is switched off. With two stages the number 3 is
    // out of range: the selection stays at 1 and no screen change follows.
    stages->SelectStage(3);
    Step();
    EXPECT_EQ(f().screenFlow().currentScreenName(), screen);
    EXPECT_EQ(f().selectedStage, 1);
    stages->SelectStage(1);
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::LoadingBattle), 1.0));
    EXPECT_EQ(Widget<Label>("stageName")->text, "Stage: Dock");
}

TEST_F(FrameworkScreensTest, LoadingBattleStartsTheFightAfterItsDelayNotBefore) {
    Show(f().screenFlow().NameOf(ScreenRole::LoadingBattle));
    const double delay = f().screenFlow()
                             .currentScreen()
                             ->gameObject()
                             .GetBehaviour<LoadingBattleScreen>()
                             ->delayBeforeFight;
    // The delay is read from the screen, so the test holds when its length changes. Stopping 0.1 s
    // short and then running 0.2 s puts the due time inside the second run.
    Run(delay - 0.1);
    EXPECT_EQ(f().screenFlow().currentScreenName(),
              f().screenFlow().NameOf(ScreenRole::LoadingBattle));
    Run(0.2);
    EXPECT_EQ(f().screenFlow().currentScreenName(), f().screenFlow().NameOf(ScreenRole::Fight));
    EXPECT_TRUE(f().fightSession().running());
}

TEST_F(FrameworkScreensTest, LoadingBattleWithoutFightersStaysWithAnError) {
    f().rosters().SetPlayerCharacter(2, nullptr);
    Show(f().screenFlow().NameOf(ScreenRole::LoadingBattle));
    // The button asks for the fight at once; the extra second of frames makes sure that no change
    // follows later either.
    Tap("OnContinue");
    Run(1.0);
    EXPECT_EQ(f().screenFlow().currentScreenName(),
              f().screenFlow().NameOf(ScreenRole::LoadingBattle));
    EXPECT_TRUE(Log::Contains("player 2 has no fighter"));
}

// Game over shows who won: player 2's portrait, whoever that is this time.
TEST_F(FrameworkScreensTest, APlayersPortraitShowsThatPlayersFighterEachTimeItIsShown) {
    const std::vector<FighterDefinition*> fighters = UseFighters(3);
    // The second fighter is red and the others blue, so the two fighters shown in turn have
    // different looks.
    for (FighterDefinition* fighter : fighters) {
        auto look = std::make_shared<FighterLook>();
        look->main = fighter == fighters[1] ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
        fighter->figure = look;
    }
    f().rosters().SetPlayerCharacter(2, fighters[1]);
    Show("GameOverScreen");
    const PlayerPortrait* portrait = Widget<PlayerPortrait>("player2Portrait");
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->art(), FighterArt::For(fighters[1]->figure));
    f().rosters().SetPlayerCharacter(2, fighters[2]);
    // Leaving for the menu makes the second showing a new one, and the portrait is looked up again
    // because the earlier pointer belonged to the screen that was taken down.
    Show("MainMenuScreen");
    Show("GameOverScreen");
    portrait = Widget<PlayerPortrait>("player2Portrait");
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->art(), FighterArt::For(fighters[2]->figure));
}

TEST_F(FrameworkScreensTest, TheMainMenuPaintsTheRostersPortraitsAheadOneADrawnFrame) {
    const std::vector<FighterDefinition*> fighters = UseFighters(3);
    // Every fighter gets a look of its own, so the count below can rise to three separate
    // portraits.
    for (FighterDefinition* fighter : fighters) fighter->figure = std::make_shared<FighterLook>();
    auto painted = [&] {
        return std::count_if(fighters.begin(), fighters.end(), [](const FighterDefinition* f) {
            return FighterArt::For(f->figure)->HasPortrait();
        });
    };
    Show("MainMenuScreen");
    // No renderer is set yet, so half a second of frames passes without a drawn one.
    Run(0.5);
    EXPECT_EQ(painted(), 0) << "frames that are not drawn paint nothing";
    test::RecordingRenderer renderer;
    engine.SetRenderer(&renderer);
    Step();
    EXPECT_EQ(painted(), 0) << "the first drawn frame paints only what it shows";
    // The count goes 1, 2, 3 and then stays at 3: one portrait per drawn frame until the roster is
    // done.
    for (std::ptrdiff_t frame = 1; frame <= 4; ++frame) {
        Step();
        EXPECT_EQ(painted(), std::min<std::ptrdiff_t>(frame, 3)) << "after drawn frame " << frame;
    }
    // The renderer is a local object, so the engine has to let go of it before it is destroyed at
    // the end of the test.
    engine.SetRenderer(nullptr);
}

}  // namespace
}  // namespace fd
