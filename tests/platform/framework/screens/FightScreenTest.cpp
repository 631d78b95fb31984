#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/FighterStockData.h"
#include "platform/framework/FrameworkFixture.h"
#include "platform/framework/screens/FightScreen.h"
#include "platform/framework/screens/FightView.h"
#include "platform/framework/screens/FighterFigure.h"
#include "platform/framework/screens/StageBackdrop.h"
#include "platform/scene/ActionMapFile.h"
#include "support/RecordingRenderer.h"

namespace fd {
namespace {

using test::FrameworkFixture;

// A versus fight between F0 (player 1) and F1 on the fight screen, just shown.
class FightScreenTest : public FrameworkFixture {
  protected:
    FightScreenTest() {
        engine.input().SetActions(
            ReadActionMap(FD_SOURCE_DIR "/data/bindings.json", "data/bindings.json"));
        roster = UseFighters(3);
        f().rosters().SetPlayerCharacter(1, roster[0]);
        f().rosters().SetPlayerCharacter(2, roster[1]);
        Begin(GameMode::VersusMode);
    }
    void Begin(GameMode mode) {
        f().gameMode = mode;
        f().StartFight();
        Step();
    }
    // Runs the opening out: the fighters may act from the next frame on.
    void SkipOpening() {
        while (fight().opening()) Step();
    }
    bool Shown(const std::string& path) const {
        const GameObject* o = Find(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // Attacks until the fight is over; returns on the frame it ends.
    void PunchUntilOver() {
        for (int i = 0; i < 200 && !fight().over(); ++i) {
            Tap("OnAttack");
            for (int k = 0; k < 20 && !fight().over(); ++k) Step();
        }
    }
    bool Played(const std::string& clip, RecordingAudioDevice::Event::Kind kind =
                                             RecordingAudioDevice::Event::Kind::Sound) const {
        for (const auto& e : audio.events()) {
            if (e.kind == kind && e.clip == clip) return true;
        }
        return false;
    }
    const Fight& fight() { return *f().fightSession().fight(); }
    // A key bound to the action goes down, or up.
    void Press(const char* action) {
        engine.input().PressAction(engine.input().actions().Find(action));
    }
    void Release(const char* action) {
        engine.input().ReleaseAction(engine.input().actions().Find(action));
    }
    // A finger goes down on the object at `path` (in the next frame), or lifts.
    void FingerDown(int finger, const std::string& path) {
        GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << "no single object " << path;
        engine.input().AddTouch({finger, o->WorldRect().Center(), {}, TouchPhase::Began});
    }
    // A finger that is down moves onto the object at `path`.
    void FingerMove(int finger, const std::string& path) {
        GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << "no single object " << path;
        std::vector<Touch> touches = engine.input().Touches();
        for (Touch& t : touches) {
            if (t.fingerId != finger) continue;
            t.deltaPosition = o->WorldRect().Center() - t.position;
            t.position = o->WorldRect().Center();
            t.phase = TouchPhase::Moved;
        }
        engine.input().SetTouches(touches);
    }
    void FingerUp(int finger) {
        std::vector<Touch> touches = engine.input().Touches();
        for (Touch& t : touches) {
            if (t.fingerId == finger) t.phase = TouchPhase::Ended;
        }
        engine.input().SetTouches(touches);
    }
    std::vector<FighterDefinition*> roster;
};

TEST_F(FightScreenTest, AHeldButtonWalksForItsWholeHold) {
    f().fightSession().rules.stageLeft = 0.0f;
    f().fightSession().rules.stageRight = 2000.0f;
    Begin(GameMode::VersusMode);
    SkipOpening();
    FingerDown(0, "OnStepBack");
    Step();
    EXPECT_TRUE(Widget<Button>("OnStepBack")->pressed());
    float last = fight().position(1);
    EXPECT_LT(last, 850.0f);  // the first step on the touch-down frame
    // Every step ends and the next follows while the finger stays.
    for (int i = 0; i < 4; ++i) {
        Run(fight().rules().stepSeconds + 0.02);
        EXPECT_LT(fight().position(1), last) << "step " << i;
        last = fight().position(1);
    }
    FingerUp(0);
    Step();
    EXPECT_FALSE(Widget<Button>("OnStepBack")->pressed());
    last = fight().position(1);
    Run(0.6);
    EXPECT_EQ(fight().position(1), last);
}

TEST_F(FightScreenTest, AThumbSlidingFromBackToForwardWalksTheOtherWay) {
    f().fightSession().rules.computerAttacks = false;
    f().fightSession().rules.stageLeft = 0.0f;
    f().fightSession().rules.stageRight = 2000.0f;
    f().fightSession().rules.closestGap = 0.0f;
    Begin(GameMode::VersusMode);
    SkipOpening();
    FingerDown(0, "OnStepBack");
    Step();
    Run(0.5);
    const float backed = fight().position(1);
    FingerMove(0, "OnStepForward");
    Step();
    EXPECT_FALSE(Widget<Button>("OnStepBack")->pressed());
    EXPECT_TRUE(Widget<Button>("OnStepForward")->pressed());
    Run(0.5);
    EXPECT_GT(fight().position(1), backed);
    // Slid off onto the stage, the thumb holds nothing and the fighter stands.
    FingerMove(0, "player1Figure");
    Step();
    EXPECT_FALSE(Widget<Button>("OnStepForward")->pressed());
    Run(fight().rules().stepSeconds + 0.02);
    const float stood = fight().position(1);
    Run(0.5);
    EXPECT_EQ(fight().position(1), stood);
    FingerUp(0);
    Step();
}

TEST_F(FightScreenTest, TheCameraFramesBothFightersAndLeavesTheHudAlone) {
    f().fightSession().rules.computerAttacks = false;
    Begin(GameMode::VersusMode);
    const FightScreen& screen = *Widget<FightScreen>("FightScreen");
    const GameObject& figure1 = *Find("player1Figure");
    const GameObject& figure2 = *Find("player2Figure");
    const Rect life = Find("player1Life")->WorldRect();
    const float floor = kCanvasHeight - FightCamera::kFloorY;
    // At the start they stand close: the camera is as near as it comes from the first frame.
    EXPECT_FLOAT_EQ(screen.camera().zoom(), FightCamera::kNearest);
    SkipOpening();
    float nearest = screen.camera().zoom(), farthest = nearest;
    auto check = [&](const char* when) {
        const FightCamera& camera = screen.camera();
        nearest = std::max(nearest, camera.zoom());
        farthest = std::min(farthest, camera.zoom());
        for (const GameObject* o : {&figure1, &figure2}) {
            const Rect r = o->WorldRect();
            // Drawn at the camera's zoom, standing on the floor line, inside the screen.
            ASSERT_NEAR(r.height, 520.0f * camera.zoom(), 0.01f) << when;
            ASSERT_NEAR(r.y, floor, 0.01f) << when;
            ASSERT_GE(r.x, 0.0f) << when;
            ASSERT_LE(r.x + r.width, kCanvasWidth) << when;
        }
        const float stood = figure1.transform.position.x;
        ASSERT_NEAR(figure1.WorldRect().Center().x, camera.ScreenX(stood), 0.01f) << when;
        ASSERT_LE(std::fabs(stood - fight().position(1)), fight().rules().stepDistance) << when;
        ASSERT_EQ(Find("player1Life")->WorldRect(), life) << when;
        ASSERT_EQ(Widget<StageBackdrop>("Stage")->camera.zoom(), camera.zoom()) << when;
    };
    // Player 1 walks away to the end of the stage: the camera draws back.
    FingerDown(0, "OnStepBack");
    for (int i = 0; i < 180; ++i) {
        Step();
        check("walking away");
    }
    FingerUp(0);
    Run(1.0);
    check("apart");
    const float apart = screen.camera().zoom();
    EXPECT_LT(apart, FightCamera::kNearest);
    // And back in: it comes near again.
    FingerDown(0, "OnStepForward");
    for (int i = 0; i < 180; ++i) {
        Step();
        check("walking in");
    }
    FingerUp(0);
    Run(1.0);
    EXPECT_GT(screen.camera().zoom(), apart);
    EXPECT_EQ(nearest, FightCamera::kNearest);
    EXPECT_EQ(farthest, apart);
}

TEST_F(FightScreenTest, AStepMovesTheFighterAtOnceAndItsFigureInAGlide) {
    f().fightSession().rules.computerAttacks = false;
    Begin(GameMode::VersusMode);
    SkipOpening();
    const GameObject& figure = *Find("player1Figure");
    const float from = fight().position(1);
    ASSERT_FLOAT_EQ(figure.transform.position.x, from);
    Tap("OnStepBack");
    const float to = fight().position(1);
    ASSERT_LT(to, from);
    // No frame moves it more than a third of the step, and it is there within the step.
    float last = figure.transform.position.x;
    EXPECT_LT(last, from);
    for (double t = 0.0; t < fight().rules().stepSeconds; t += 1.0 / 60.0) {
        Step();
        const float x = figure.transform.position.x;
        EXPECT_LE(x, last);
        EXPECT_LT(last - x, (from - to) / 3.0f);
        last = x;
    }
    EXPECT_NEAR(last, to, 1.0f);
}

TEST_F(FightScreenTest, AHeldGuardComesToAStillPicture) {
    // Player 1 guards and the computer waits: once the camera, the figures' places and the
    // guard's joints have got where they go, nothing of the fighters moves from frame to frame
    // (a guard has no breathing bob, unlike the idle stance).
    f().fightSession().rules.computerAttacks = false;
    Begin(GameMode::VersusMode);
    SkipOpening();
    FingerDown(3, "OnBlock");
    Step();
    Run(1.5);
    ASSERT_TRUE(fight().blocking(1));
    const FightScreen& screen = *Widget<FightScreen>("FightScreen");
    const FighterFigure& figure = *Widget<FighterFigure>("player1Figure");
    const FightCamera camera = screen.camera();
    const JointAngles angles = figure.angles();
    const float x = Find("player1Figure")->transform.position.x;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        ASSERT_EQ(screen.camera().zoom(), camera.zoom()) << frame;
        ASSERT_EQ(screen.camera().centre(), camera.centre()) << frame;
        ASSERT_EQ(Find("player1Figure")->transform.position.x, x) << frame;
        for (std::size_t j = 0; j < kJointCount; ++j) {
            ASSERT_EQ(figure.angles().value[j], angles.value[j]) << frame << " " << j;
        }
    }
    FingerUp(3);
}

TEST_F(FightScreenTest, AHeldBlockGuardsForItsWholeHoldOnTouchAndKeys) {
    SkipOpening();
    const double hold = fight().rules().blockSeconds * 3.0;
    FingerDown(3, "OnBlock");
    Step();
    for (double t = 0.0; t < hold; t += 1.0 / 60.0) {
        ASSERT_TRUE(fight().blocking(1) || fight().pose(1) == FighterPose::Hit) << t;
        Step();
    }
    FingerUp(3);
    Step();
    Press("block");
    Step();
    for (double t = 0.0; t < hold; t += 1.0 / 60.0) {
        ASSERT_TRUE(fight().blocking(1) || fight().pose(1) == FighterPose::Hit) << t;
        Step();
    }
    Release("block");
}

TEST_F(FightScreenTest, TwoFingersDriveTwoControlsInTheSameFrames) {
    f().fightSession().rules.computerAttacks = false;
    Begin(GameMode::VersusMode);
    SkipOpening();
    const float start = fight().position(1);
    // One thumb walks in; in the same frame the other goes down on Attack.
    FingerDown(0, "OnStepForward");
    FingerDown(1, "OnAttack");
    Step();
    EXPECT_TRUE(Widget<Button>("OnStepForward")->pressed());
    EXPECT_TRUE(Widget<Button>("OnAttack")->pressed());
    EXPECT_GT(fight().position(1), start);
    // The attack waits for the step to end, then goes while the walking thumb stays down.
    Run(fight().rules().stepSeconds + 0.05);
    EXPECT_EQ(fight().pose(1), FighterPose::Attack);
    FingerUp(1);
    Step();
    EXPECT_FALSE(Widget<Button>("OnAttack")->pressed());
    EXPECT_TRUE(Widget<Button>("OnStepForward")->pressed());
    const float walked = fight().position(1);
    Run(1.0);
    EXPECT_GT(fight().position(1), walked);
    FingerUp(0);
    Step();
    EXPECT_FALSE(Widget<Button>("OnStepForward")->pressed());
}

TEST_F(FightScreenTest, SpecialStaysReadyThroughAnAttackWhenCharged) {
    f().fightSession().rules.computerAttacks = false;
    // The same timing whether the computer guards or not.
    f().fightSession().rules.blockedRecoil = 0.0;
    Begin(GameMode::VersusMode);
    SkipOpening();
    Tap("OnAttack");
    ASSERT_EQ(fight().pose(1), FighterPose::Attack);
    while (fight().pose(1) == FighterPose::Attack) {
        ASSERT_TRUE(Widget<Button>("OnSpecial")->interactable);
        Step();
    }
    // Pressed late in an attack, the special goes as soon as the attack is over.
    Tap("OnAttack");
    Run(fight().rules().attackRecovery - FightScreen::kBufferSeconds);
    Tap("OnSpecial");
    EXPECT_NE(fight().pose(1), FighterPose::Special);
    EXPECT_TRUE(Widget<Button>("OnSpecial")->interactable);
    Run(FightScreen::kBufferSeconds);
    EXPECT_EQ(fight().pose(1), FighterPose::Special);
    EXPECT_FALSE(Widget<Button>("OnSpecial")->interactable);
}

TEST_F(FightScreenTest, ThePlayersButtonsActInTheFight) {
    ASSERT_TRUE(f().fightSession().running());
    EXPECT_EQ(Widget<Label>("player1Name")->text, "F0");
    EXPECT_EQ(Widget<Label>("player2Name")->text, "F1");
    EXPECT_EQ(Widget<Label>("roundClock")->text, "60");
    SkipOpening();
    EXPECT_TRUE(Widget<Button>("OnSpecial")->interactable);
    EXPECT_FLOAT_EQ(Widget<Slider>("specialMeter")->value(), 1.0f);
    Tap("OnAttack");
    Run(0.2);  // the wind-up
    const Fight::Blow blow = fight().lastBlow();
    ASSERT_EQ(blow.attacker, 1);
    EXPECT_FLOAT_EQ(fight().life(2), 100.0f - blow.damage);
    EXPECT_FLOAT_EQ(f().rosters().GetCurrentLifePoints(2), fight().life(2));
    EXPECT_FLOAT_EQ(Widget<Slider>("player2Life")->value(), fight().life(2) / 100.0f);
    EXPECT_EQ(Widget<FightEffects>("effects")->liveSparks(), 1);
    EXPECT_TRUE(audio.events().back().clip == "hit" || audio.events().back().clip == "block");
    Run(0.5);
    const float before = fight().position(1);
    for (int i = 0; i < 10 && fight().position(1) == before; ++i) {
        Tap("OnStepBack");  // refused while a blow of the computer staggers player 1
        Run(0.1);
    }
    EXPECT_LT(fight().position(1), before);
    // The figure glides after the step (AStepMovesTheFighterAtOnceAndItsFigureInAGlide).
    EXPECT_NEAR(Find("player1Figure")->transform.position.x, fight().position(1),
                fight().rules().stepDistance * 0.25f);
    Run(0.5);
    Tap("OnSpecial");
    EXPECT_FALSE(Widget<Button>("OnSpecial")->interactable);
    EXPECT_LT(Widget<Slider>("specialMeter")->value(), 0.1f);
}

TEST_F(FightScreenTest, TheLifeBarTrailsTheDamageAndTheComboCounts) {
    f().fightSession().rules.computerAttacks = false;
    f().fightSession().rules.difficulty = 0;
    Begin(GameMode::VersusMode);
    SkipOpening();
    auto* bar = Widget<LifeBar>("player2Life");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->trailing(), 1.0f);
    // Strikes until two land in a row.
    for (int i = 0; i < 40 && fight().lastBlow().combo < 2; ++i) {
        Tap("OnAttack");
        Run(fight().rules().attackRecovery + fight().rules().blockedRecoil);
    }
    ASSERT_GE(fight().lastBlow().combo, 2);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%d hits", fight().lastBlow().combo);
    EXPECT_EQ(Widget<Label>("comboCounter")->text, expected);
    // The damage segment lags behind the life left, then drains down to it.
    Tap("OnAttack");
    Run(0.3);
    const float life = bar->value();
    ASSERT_LT(life, 1.0f);
    EXPECT_GT(bar->trailing(), life);
    Run(LifeBar::kTrailHoldSeconds + 1.0 / LifeBar::kDrainPerSecond);
    EXPECT_FLOAT_EQ(bar->trailing(), bar->value());
    // The count goes once the run is over.
    Run(Fight::kComboSeconds);
    EXPECT_EQ(Widget<Label>("comboCounter")->text, "");
}

TEST_F(FightScreenTest, NobodyActsDuringRoundOneAndFight) {
    EXPECT_EQ(Widget<Label>("roundBanner")->text, "Ready?");
    EXPECT_FALSE(Widget<Button>("OnSpecial")->interactable);
    Tap("OnAttack");
    Tap("OnSpecial");
    Run(1.2);
    EXPECT_EQ(Widget<Label>("roundBanner")->text, "Fight!");
    EXPECT_TRUE(fight().opening());
    EXPECT_EQ(fight().lastBlow().number, 0U);  // neither the player nor the computer
    EXPECT_EQ(fight().life(2), 100.0f);
    SkipOpening();
    Run(1.0);
    EXPECT_EQ(Widget<Label>("roundBanner")->text, "");
}

TEST_F(FightScreenTest, AKnockOutPlaysSlowlyThenShowsTheResult) {
    roster[1]->lifePoints = 10;
    audio.Clear();
    Begin(GameMode::VersusMode);
    EXPECT_TRUE(Played("fight", RecordingAudioDevice::Event::Kind::Music));
    EXPECT_TRUE(Played("round"));
    SkipOpening();
    EXPECT_TRUE(Played("fight"));
    PunchUntilOver();
    // The fight's buttons have sounds of their own: the blows'.
    EXPECT_FALSE(Played("tap"));
    EXPECT_TRUE(Played("hit") || Played("heavy_hit"));
    EXPECT_TRUE(Played("ko"));
    EXPECT_TRUE(Played("victory"));
    ASSERT_TRUE(fight().knockOut());
    EXPECT_EQ(fight().winner(), 1);
    EXPECT_TRUE(Shown("KOBanner"));
    EXPECT_EQ(fight().pose(1), FighterPose::Win);
    EXPECT_EQ(fight().pose(2), FighterPose::KnockedOut);
    // The knockout blow stands still a third of a second (the figures hold with it)...
    EXPECT_DOUBLE_EQ(engine.time().timeScale(), FightSession::kKnockoutFreezeScale);
    EXPECT_TRUE(Widget<FighterFigure>("player2Figure")->frozen);
    Run(0.25);
    EXPECT_TRUE(f().fightSession().knockoutFreeze());
    Run(0.1);
    EXPECT_FALSE(f().fightSession().knockoutFreeze());
    EXPECT_FALSE(Widget<FighterFigure>("player2Figure")->frozen);
    EXPECT_DOUBLE_EQ(engine.time().timeScale(), FightSession::kSlowMotionScale);
    // ...then about a second of slow motion, the winner's pose, and only then the result.
    Run(0.9);
    EXPECT_TRUE(f().fightSession().slowMotion());
    EXPECT_FALSE(Shown("FightResult"));
    Run(0.3);
    EXPECT_FALSE(f().fightSession().slowMotion());
    EXPECT_DOUBLE_EQ(engine.time().timeScale(), 1.0);
    EXPECT_FALSE(Shown("FightResult"));
    Run(FightSession::kWinnerPoseSeconds);
    EXPECT_TRUE(Shown("FightResult"));
    EXPECT_FALSE(Shown("KOBanner"));
    EXPECT_EQ(Widget<Label>("resultText")->text, "F0 wins");
    EXPECT_EQ(f().screenFlow().currentScreenName(), f().screenFlow().NameOf(ScreenRole::Fight));
}

TEST_F(FightScreenTest, AFallAtTheStagesEndStaysWholeOnTheScreen) {
    // Player 2 in the widest figure shipped stands near the right end of the stage, takes
    // blows (each knocks it back) and is knocked out: it falls away from player 1, out toward
    // the end. At every frame, from the first blow to the result, the whole of both figures is
    // on the screen.
    const auto shipped = LoadFighterStockData(FD_SOURCE_DIR "/data/fighters.json");
    for (const FighterDefinition& d : shipped) {
        if (d.characterName == "Zahak") roster[0]->figure = d.figure;
        if (d.characterName == "Flins") roster[1]->figure = d.figure;
    }
    ASSERT_NE(roster[1]->figure, nullptr);
    roster[1]->lifePoints = 60;
    f().fightSession().rules.stageLeft = 600.0f;
    Begin(GameMode::VersusMode);
    SkipOpening();
    ASSERT_GT(fight().position(2), 900.0f);
    const FightScreen& screen = *Widget<FightScreen>("FightScreen");
    auto check = [&](int frame) {
        for (const char* name : {"player1Figure", "player2Figure"}) {
            FighterFigure& figure = *Widget<FighterFigure>(name);
            const float x = figure.gameObject().transform.position.x;
            const auto reach = figure.Reach(figure.gameObject().transform.size.y);
            ASSERT_GE(screen.camera().ScreenX(x - reach.left), -0.01f) << name << " " << frame;
            ASSERT_LE(screen.camera().ScreenX(x + reach.right), kCanvasWidth + 0.01f)
                << name << " " << frame;
        }
    };
    int frame = 0;
    for (int i = 0; i < 200 && !fight().over(); ++i) {
        Tap("OnAttack");
        for (int k = 0; k < 20 && !fight().over(); ++k, ++frame) {
            Step();
            check(frame);
        }
    }
    ASSERT_TRUE(fight().knockOut());
    float widest = 0.0f;
    for (int end = frame + 600; frame < end && !Shown("FightResult"); ++frame) {
        Step();
        check(frame);
        widest = std::max(widest, Widget<FighterFigure>("player2Figure")->Reach(520.0f).right);
    }
    EXPECT_TRUE(Shown("FightResult"));
    EXPECT_GT(widest, 300.0f) << "it fell";
}

TEST_F(FightScreenTest, AStoryKnockOutGoesOnToTheVictoryAfterTheEnding) {
    f().story().Prepare();
    f().rosters().SetPlayerCharacter(2, f().story().opponents()[0]);
    f().story().opponents()[0]->lifePoints = 10;
    Begin(GameMode::StoryMode);
    SkipOpening();
    PunchUntilOver();
    ASSERT_EQ(fight().winner(), 1);
    Run(1.5);
    EXPECT_EQ(f().screenFlow().currentScreenName(), f().screenFlow().NameOf(ScreenRole::Fight));
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::Victory), 2.0));
    EXPECT_DOUBLE_EQ(engine.time().timeScale(), 1.0);
}

TEST_F(FightScreenTest, TheRoundClockRunningOutSaysTime) {
    f().fightSession().rules.roundSeconds = 3.0;
    Begin(GameMode::VersusMode);
    SkipOpening();
    Run(3.0);
    // The clock stands still through the hit-stops.
    for (int i = 0; i < 120 && !fight().over(); ++i) Step();
    ASSERT_TRUE(fight().over());
    EXPECT_FALSE(fight().knockOut());
    EXPECT_EQ(Widget<Label>("roundBanner")->text, "Time");
    EXPECT_FALSE(Shown("KOBanner"));
    EXPECT_DOUBLE_EQ(engine.time().timeScale(), 1.0);
    Run(FightSession::kTimeUpSeconds + 0.1);
    EXPECT_TRUE(Shown("FightResult"));
}

TEST_F(FightScreenTest, PauseStopsGameTime) {
    SkipOpening();
    Run(1.0);
    Tap("OnPause");
    ASSERT_TRUE(Shown("PausePanel"));
    const double elapsed = fight().elapsed();
    const std::uint32_t blows = fight().lastBlow().number;
    Run(10.0);
    EXPECT_EQ(fight().elapsed(), elapsed);
    EXPECT_EQ(fight().lastBlow().number, blows);
    EXPECT_EQ(engine.time().timeScale(), 0.0);
    Tap("OnAttack");  // under the panel
    EXPECT_EQ(fight().lastBlow().number, blows);
    Tap("OnResume");
    EXPECT_FALSE(Shown("PausePanel"));
    Run(0.5);
    EXPECT_GT(fight().elapsed(), elapsed);
    // Escape does the same on the desktop.
    Press("pause");
    Step();
    EXPECT_TRUE(Shown("PausePanel"));
    Release("pause");
    Step();
    Press("pause");
    Step();
    EXPECT_FALSE(Shown("PausePanel"));
    Tap("OnPause");
    Tap("OnQuitFight");
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::MainMenu), 0.5));
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    EXPECT_FALSE(f().fightSession().running());
}

TEST_F(FightScreenTest, TheSecondOfTwoSameFightersIsDrawnInAShadeOfItsOwn) {
    // The colours a figure's pictures are drawn in, one a picture.
    auto tints = [&](const char* path) {
        test::RecordingRenderer renderer;
        GameObject& o = *Find(path);
        o.GetBehaviour<FighterFigure>()->Draw(renderer, o.WorldRect());
        std::vector<Color> out;
        for (const auto& p : renderer.pictures) out.push_back(p.tint);
        return out;
    };
    // F0 and F1 look alike but are two fighters: both are drawn as they are.
    EXPECT_EQ(tints("player2Figure"), tints("player1Figure"));
    f().rosters().SetPlayerCharacter(2, roster[0]);
    Begin(GameMode::TrainingRoom);
    const std::vector<Color> one = tints("player1Figure"), two = tints("player2Figure");
    ASSERT_EQ(one.size(), two.size());
    const Color shade{0.68f, 0.7f, 0.8f, 1.0f};  // the scene's twinShade
    // Its shadow (the first picture) stays; every part is drawn in the shade.
    for (std::size_t i = 1; i < one.size(); ++i) {
        EXPECT_NEAR(two[i].r, one[i].r * shade.r, 1e-5f) << "part " << i;
        EXPECT_NEAR(two[i].g, one[i].g * shade.g, 1e-5f) << "part " << i;
        EXPECT_NEAR(two[i].b, one[i].b * shade.b, 1e-5f) << "part " << i;
    }
}

TEST_F(FightScreenTest, TrainingHasNoClockAndTheComputerNeverStrikes) {
    EXPECT_FALSE(Shown("TrainingControls/OnBack"));
    Begin(GameMode::TrainingRoom);
    EXPECT_FALSE(Shown("roundClock"));
    EXPECT_TRUE(Shown("TrainingControls/OnBack"));
    SkipOpening();
    Run(90.0);
    EXPECT_FALSE(fight().over());
    EXPECT_EQ(fight().lastBlow().number, 0U);
    EXPECT_EQ(fight().life(1), 100.0f);
    Tap("OnAttack");
    Run(0.3);
    EXPECT_EQ(fight().lastBlow().attacker, 1);
    Tap("TrainingControls/OnBack");
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::CharacterSelection), 0.5));
}

TEST_F(FightScreenTest, TheResultOffersARematchAndTheWayBack) {
    Run(1.0);
    f().fightSession().End(1, 33.0f);
    EXPECT_FALSE(f().fightSession().running());
    const float life2 = fight().life(2);
    // The stopped fight takes no more time or blows, and does not finish a second time.
    f().fightSession().Advance(30.0);
    EXPECT_FALSE(f().fightSession().Act(Framework::kLocalPlayer, FightAction::Attack));
    Step();
    EXPECT_EQ(f().screenFlow().currentScreenName(), f().screenFlow().NameOf(ScreenRole::Fight));
    EXPECT_TRUE(Shown("FightResult"));
    EXPECT_FALSE(Shown("roundBanner"));  // the panel takes the banner's place
    EXPECT_FALSE(Shown("OnAttack"));
    EXPECT_EQ(Widget<Label>("resultText")->text, "F0 wins");
    EXPECT_FLOAT_EQ(f().rosters().GetCurrentLifePoints(1), 33.0f);
    EXPECT_FLOAT_EQ(f().rosters().GetCurrentLifePoints(2), life2);
    Tap("OnRematch");
    Step();
    EXPECT_EQ(f().screenFlow().currentScreenName(), f().screenFlow().NameOf(ScreenRole::Fight));
    EXPECT_TRUE(f().fightSession().running());
    EXPECT_FALSE(Shown("FightResult"));
    EXPECT_TRUE(Shown("roundBanner"));
    f().fightSession().End(2, 0.0f);
    Step();
    EXPECT_EQ(Widget<Label>("resultText")->text, "F1 wins");
    Tap("FightResult/OnBack");
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::VersusModeSelection), 0.5));
}

TEST_F(FightScreenTest, APressBegunOnTheLoadingScreenNeverActsOnTheFight) {
    f().fightSession().rules.introSeconds = 0.0;
    Show(f().screenFlow().NameOf(ScreenRole::LoadingBattle));
    // Held on the loading screen's button until the screen moves on by itself; let go over
    // the special button of the fight screen that replaced it.
    engine.input().SetMousePosition(Find("OnContinue")->WorldRect().Center());
    engine.input().PressMouse(0);
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::Fight), 5.0));
    engine.input().SetMousePosition(Find("OnSpecial")->WorldRect().Center());
    Step();
    engine.input().ReleaseMouse(0);
    Run(0.5);
    EXPECT_TRUE(fight().specialReady(1));
    EXPECT_NE(fight().lastBlow().attacker, 1);
}

TEST_F(FightScreenTest, TheKeysStepAndStrike) {
    SkipOpening();
    const float start = fight().position(1);
    Press("left");
    Run(0.5);
    Release("left");
    EXPECT_LT(fight().position(1), start - fight().rules().stepDistance);
    Press("right");
    Run(1.0);
    Release("right");
    EXPECT_TRUE(fight().inReach());
    Run(0.5);
    Press("special");
    Step();
    Release("special");
    Run(FightScreen::kBufferSeconds);  // in case a blow of the computer held it back
    EXPECT_FALSE(fight().specialCharged(1));
}

TEST_F(FightScreenTest, LeavingTheScreenAbandonsTheFight) {
    Run(1.0);
    Show(f().screenFlow().NameOf(ScreenRole::MainMenu));
    EXPECT_FALSE(f().fightSession().running());
    EXPECT_EQ(f().fightSession().fight(), nullptr);
    EXPECT_EQ(f().screenFlow().currentScreenName(), f().screenFlow().NameOf(ScreenRole::MainMenu));
}

TEST_F(FightScreenTest, ARoundTooLongForTheClockShowsItsLargestValue) {
    f().fightSession().rules.roundSeconds = 1e12;
    Begin(GameMode::VersusMode);
    EXPECT_EQ(Widget<Label>("roundClock")->text, "2147483647");
}

TEST_F(FightScreenTest, TheSameSeedGivesTheSameFightOnScreen) {
    auto playOnce = [this](std::uint32_t seed) {
        f().Seed(seed);
        Begin(GameMode::VersusMode);
        Run(8.0);
        const float lives[2] = {fight().life(1), fight().life(2)};
        const float places[2] = {fight().position(1), fight().position(2)};
        f().fightSession().End(2, lives[0]);
        Step();
        return std::vector<float>{lives[0], lives[1], places[0], places[1]};
    };
    const auto first = playOnce(5);
    EXPECT_EQ(playOnce(5), first);
    EXPECT_LT(first[0], 100.0f);
}

}  // namespace
}  // namespace fd
