/*
 * Drives an engine through short scripted frames and checks the order and timing in which hooks,
 * routines, scene changes, drawing and pointer input take effect. Small behaviours defined here
 * write what happens to them into a journal or a counter, and the tests compare that record with
 * the expected one after stepping. The engine and the journal belong to the fixture, which the
 * test framework builds anew for each test, so no state carries over between them. Input is always
 * set before a Step and its outcome read after it, since a frame is what turns pointer state into
 * presses and taps.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "support/EngineFixture.h"
#include "support/RecordingRenderer.h"

namespace fd {
namespace {

using test::EngineFixture;

// Records every hook into a shared journal as "<tag>:<hook>".
class Recorder : public Behaviour {
  public:
    // The journal is held by reference and shared between recorders, so that the order of entries
    // across objects can be compared. It has to outlive the recorder, whose OnDestroy still writes
    // to it.
    Recorder(std::vector<std::string>& journal, std::string tag)
        : journal_(journal), tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // The entry is written before the throw, so an Update that fails still counts as a call.
        Note("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Journalled as "Quit", not under the hook's full name, so tests look for entries such as
    // "a:Quit".
    void OnApplicationQuit() override { Note("Quit"); }
    bool throwInUpdate = false;

  private:
    void Note(const char* hook) { journal_.push_back(tag_ + ":" + hook); }
    std::vector<std::string>& journal_;
    std::string tag_;
};

// Matches whole entries, tag included; an entry that never occurred counts as 0.
std::size_t Count(const std::vector<std::string>& j, const std::string& entry) {
    return static_cast<std::size_t>(std::count(j.begin(), j.end(), entry));
}

// A missing entry gives -1, which sorts before every real position. A less-than check on two
// positions therefore proves an order only where the first entry is known to be present.
std::ptrdiff_t IndexOf(const std::vector<std::string>& j, const std::string& entry) {
    const auto it = std::find(j.begin(), j.end(), entry);
    return it == j.end() ? -1 : it - j.begin();
}

using EngineTest = EngineFixture;

// LoadScene is called outside a frame, so the scene is applied inside that call: the builder runs
// first, then Awake and OnEnable object by object in creation order. Start is left to the first
// frame.
TEST_F(EngineTest, SceneCreationHooksAllRunBeforeAnyStart) {
    std::vector<std::string>& j = journal;
    engine.RegisterScene("opening", [&](Engine& e) {
        e.CreateObject("a").AddBehaviour<Recorder>(j, "a");
        e.CreateObject("b").AddBehaviour<Recorder>(j, "b");
        // Creation hooks have not run while the scene is still being built.
        EXPECT_TRUE(j.empty());
    });
    engine.LoadScene("opening");
    EXPECT_EQ(j, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    // Two frames tell the hooks apart: Start must still count 1 while Update counts 2.
    Step();
    Step();
    EXPECT_LT(IndexOf(j, "b:Awake"), IndexOf(j, "a:Start"));
    EXPECT_EQ(Count(j, "a:Start"), 1U);
    EXPECT_EQ(Count(j, "a:Update"), 2U);
    EXPECT_LT(IndexOf(j, "a:Start"), IndexOf(j, "a:Update"));
}

// The recorder sits on the child while only the parent is switched, so this also covers how
// visibility passes down the tree.
TEST_F(EngineTest, HidingStopsFrameCallsAndShowingEnablesAgain) {
    std::vector<std::string>& j = journal;
    GameObject& parent = engine.CreateObject("parent");
    GameObject& child = engine.CreateObject("child", &parent);
    child.AddBehaviour<Recorder>(j, "c");
    Step();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // Drops the entries from waking, starting and hiding, so the final comparison holds only what
    // came after.
    j.clear();
    Step();
    Step();
    EXPECT_EQ(Count(j, "c:Update"), 0U);
    parent.SetActive(true);
    Step();
    // Comparing the whole journal also shows that neither Awake nor Start runs a second time when
    // the object is shown again.
    EXPECT_EQ(j, (std::vector<std::string>{"c:OnEnable", "c:Update"}));
}

TEST_F(EngineTest, StartWaitsForTheFirstShownFrame) {
    std::vector<std::string>& j = journal;
    GameObject& o = engine.CreateObject("o");
    // Hidden before the behaviour is added, so the behaviour has never been shown when the first
    // frame runs.
    o.SetActive(false);
    o.AddBehaviour<Recorder>(j, "o");
    Step();
    EXPECT_EQ(Count(j, "o:Start"), 0U);
    o.SetActive(true);
    Step();
    EXPECT_EQ(Count(j, "o:Start"), 1U);
}

// A routine whose progress can be read from a counter: steps is 1 while it waits for its second, 2
// while it waits for the next frame and 3 once it has finished.
class Waiter : public Behaviour {
  public:
    int steps = 0;
    // Read when the routine reaches its branch in the first step, so it has to be set before the
    // routine is started.
    WaitKind kind = WaitKind::GameSeconds;
    Routine Run() {
        ++steps;
        if (kind == WaitKind::GameSeconds) {
            co_await WaitForSeconds(1.0);
        } else {
            co_await WaitForSecondsRealtime(1.0);
        }
        ++steps;
        co_await NextFrame();
        ++steps;
    }
};

TEST_F(EngineTest, GameSecondWaitEndsAtOneSecondNotBefore) {
    Waiter& w = engine.CreateObject("w").AddBehaviour<Waiter>();
    w.StartRoutine(w.Run());
    EXPECT_EQ(w.steps, 1);  // the first step runs at once
    // The two runs add up to exactly the one second waited for: 0.95 must leave the routine asleep
    // and the remaining 0.05 must wake it.
    Run(0.95);
    EXPECT_EQ(w.steps, 1);
    Run(0.05);
    EXPECT_EQ(w.steps, 2);
    Step();
    EXPECT_EQ(w.steps, 3);
    // A routine that has run to its end is no longer counted after the frame in which it ended.
    EXPECT_EQ(engine.RoutineCount(), 0U);
}

TEST_F(EngineTest, GameSecondWaitHoldsAtTimeScaleZeroButRealWaitDoesNot) {
    Waiter& game = engine.CreateObject("g").AddBehaviour<Waiter>();
    Waiter& real = engine.CreateObject("r").AddBehaviour<Waiter>();
    real.kind = WaitKind::RealSeconds;
    game.StartRoutine(game.Run());
    real.StartRoutine(real.Run());
    engine.time().SetTimeScale(0.0);
    // Five real seconds pass while game time stands still. The real wait is over, but its counter
    // stops at 2 and not 3, because the following NextFrame needs another frame however long this
    // one was.
    Step(5.0);
    EXPECT_EQ(game.steps, 1);
    EXPECT_EQ(real.steps, 2);
    EXPECT_DOUBLE_EQ(engine.time().time(), 0.0);
    engine.time().SetTimeScale(1.0);
    // None of the game wait has been used up so far, so it still takes a full second at normal
    // scale.
    Run(1.0);
    EXPECT_EQ(game.steps, 2);
}

TEST_F(EngineTest, RoutineNeverRunsAfterItsOwnerIsDestroyed) {
    GameObject& o = engine.CreateObject("w");
    Waiter& w = o.AddBehaviour<Waiter>();
    // Points into the behaviour and is valid only while the owner lives. The value is therefore
    // copied into seen before the object is destroyed, and the last check reads that copy.
    int* steps = &w.steps;
    int seen = 0;
    w.StartRoutine(w.Run());
    Step(0.5);
    seen = *steps;
    engine.Destroy(o);
    Step(0.6);  // the owner is freed in this frame; its routine is dropped with it
    EXPECT_EQ(engine.RoutineCount(), 0U);
    Step(2.0);
    EXPECT_EQ(seen, 1);
}

TEST_F(EngineTest, DelayedDestroyHappensAtItsTimeAndTheHandleReportsGone) {
    std::vector<std::string>& j = journal;
    GameObject& o = engine.CreateObject("temp");
    o.AddBehaviour<Recorder>(j, "t");
    // Taken while the object exists. The handle may be asked after the object is gone, whereas the
    // reference o may no longer be used then.
    const ObjectRef ref = o.ref();
    engine.Destroy(o, 2.0);
    // 1.9 and 0.1 add up to the delay of 2.0, so the object must outlast the first run and be gone
    // after the second.
    Run(1.9);
    EXPECT_TRUE(ref.Alive());
    Run(0.1);
    EXPECT_FALSE(ref.Alive());
    EXPECT_EQ(Count(j, "t:OnDestroy"), 1U);
    // A new object may reuse the slot; the old handle still reports gone.
    GameObject& again = engine.CreateObject("again");
    EXPECT_FALSE(ref.Alive());
    EXPECT_TRUE(again.ref().Alive());
}

// Registers its message handler in Awake, so it can receive only once that hook has run. The
// handler captures this and must not be called after the behaviour is gone.
class Listener : public Behaviour {
  public:
    void Awake() override {
        // The cast demands exactly an int; an argument of another type would throw
        // std::bad_any_cast. The tests send the literal 7, which is one.
        OnMessage("LoadData", [this](const std::any& arg) { received = std::any_cast<int>(arg); });
    }
    int received = 0;
};

TEST_F(EngineTest, MessagesReachReceiversAndMissingReceiverIsLoggedOnly) {
    GameObject& card = engine.CreateObject("card");
    // No frame runs between this and the message, so Awake must already have registered the
    // handler: outside a scene build it does not wait for a Step.
    card.AddBehaviour<Listener>();
    EXPECT_TRUE(engine.SendMessage(card, "LoadData", 7));
    EXPECT_EQ(card.GetBehaviour<Listener>()->received, 7);

    GameObject& plain = engine.CreateObject("plain");
    bool carriedOn = false;
    EXPECT_FALSE(engine.SendMessage(plain, "LoadData", 7));
    carriedOn = true;
    EXPECT_TRUE(carriedOn);
    EXPECT_TRUE(Log::Contains("\"LoadData\" has no receiver on object \"plain\""));

    // Empties the log so that the count below covers only the message sent with
    // DontRequireReceiver.
    Log::Clear();
    engine.SendMessage(plain, "LoadData", 7, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0U);
}

TEST_F(EngineTest, ExceptionInOneHookDoesNotStopTheOthers) {
    std::vector<std::string>& j = journal;
    // AddBehaviour returns the new behaviour, which lets the flag be set before the first frame
    // calls Update.
    engine.CreateObject("bad").AddBehaviour<Recorder>(j, "bad").throwInUpdate = true;
    engine.CreateObject("good").AddBehaviour<Recorder>(j, "good");
    Step();
    Step();
    EXPECT_EQ(Count(j, "good:Update"), 2U);
    // The count of 2 shows that throwing does not switch a behaviour off: it is called again in
    // the next frame.
    EXPECT_EQ(Count(j, "bad:Update"), 2U);
    EXPECT_TRUE(Log::Contains("Update of Recorder on \"bad\": boom"));
}

// Throws in its second step, after a frame has passed, so the exception rises inside the engine's
// frame and not out of StartRoutine.
class Thrower : public Behaviour {
  public:
    Routine Run() {
        co_await NextFrame();
        throw std::runtime_error("step failed");
    }
};

TEST_F(EngineTest, ExceptionInARoutineEndsOnlyThatRoutine) {
    Thrower& t = engine.CreateObject("t").AddBehaviour<Thrower>();
    Waiter& w = engine.CreateObject("w").AddBehaviour<Waiter>();
    t.StartRoutine(t.Run());
    w.StartRoutine(w.Run());
    Run(1.0);
    // The waiter's second has passed, and it now waits for one more frame. That makes it the
    // single routine still counted below, while the one that threw has been removed.
    EXPECT_EQ(w.steps, 2);
    EXPECT_TRUE(Log::Contains("routine step of Thrower on \"t\": step failed"));
    EXPECT_EQ(engine.RoutineCount(), 1U);
}

TEST_F(EngineTest, PersistentObjectsSurviveSceneChanges) {
    std::vector<std::string>& j = journal;
    engine.RegisterScene("one", [&](Engine& e) {
        GameObject& keep = e.CreateObject("keep");
        // The object is marked while the scene is still being built, before any scene change could
        // take it down.
        e.DontDestroyOnLoad(keep);
        e.CreateObject("drop").AddBehaviour<Recorder>(j, "drop");
    });
    engine.RegisterScene("two", [&](Engine& e) { e.CreateObject("fresh"); });
    engine.LoadScene("one");
    Step();
    engine.LoadScene("two");  // outside a frame: applied at once
    EXPECT_EQ(engine.FindAll("keep").size(), 1U);
    EXPECT_EQ(engine.FindAll("drop").size(), 0U);
    EXPECT_EQ(engine.FindAll("fresh").size(), 1U);
    EXPECT_EQ(Count(j, "drop:OnDestroy"), 1U);
    // An unknown name is logged and otherwise ignored: the active scene stays "two".
    engine.LoadScene("nowhere");
    EXPECT_TRUE(Log::Contains("no scene named \"nowhere\""));
    EXPECT_EQ(engine.activeScene(), "two");
}

// A new scene comes up out of black: the frames of its first quarter second end with a black
// cover over the whole canvas, fading, and no frame after it has one; the scene runs all along.
TEST_F(EngineTest, ANewSceneFadesInOverItsFirstQuarterSecond) {
    test::RecordingRenderer renderer;
    engine.SetRenderer(&renderer);
    engine.RegisterScene("one", [](Engine& e) { e.CreateObject("panel").AddBehaviour<Image>(); });
    // Runs one frame and returns the opacity of its cover, or 0 when there is none. The cover must
    // lie on top of the panel's own image, so only the last fill is examined, and it counts only
    // if it spans the whole canvas and its red is 0.
    auto cover = [&]() -> float {
        renderer.Clear();
        Step();
        if (renderer.fills.empty()) return 0.0f;
        const auto& last = renderer.fills.back();
        const bool whole = last.rect == Rect{0.0f, 0.0f, kCanvasWidth, kCanvasHeight};
        return whole && last.color.r == 0.0f ? last.color.a : 0.0f;
    };
    engine.LoadScene("one");
    // Starts just above full opacity, so a first frame with an opacity of 1 still passes the
    // strict less-than check.
    float previous = 1.01f;
    int covered = 0;
    // Thirty frames are about half a second, twice the length of the fade, so the loop also sees
    // frames that have no cover.
    for (int frame = 0; frame < 30; ++frame) {
        const float a = cover();
        if (a > 0.0f) {
            ++covered;
            EXPECT_LT(a, previous) << "frame " << frame;
            previous = a;
        }
    }
    // 0.25 s of frames at the fixture's frame time, give or take the frame that ends it.
    EXPECT_NEAR(covered, static_cast<int>(Engine::kSceneFadeSeconds * 60.0), 1);
    EXPECT_EQ(cover(), 0.0f);
    // The renderer is local to the test while the engine belongs to the fixture and lives longer,
    // so it is detached before it goes out of scope.
    engine.SetRenderer(nullptr);
}

TEST_F(EngineTest, QuitRunsEveryQuitHook) {
    std::vector<std::string>& j = journal;
    engine.CreateObject("a").AddBehaviour<Recorder>(j, "a");
    engine.CreateObject("b").AddBehaviour<Recorder>(j, "b");
    Step();
    // Besides running the quit hooks, this takes down every object, so references to them must not
    // be used afterwards.
    engine.Quit();
    EXPECT_EQ(Count(j, "a:Quit"), 1U);
    EXPECT_EQ(Count(j, "b:Quit"), 1U);
    EXPECT_EQ(engine.ObjectCount(), 0U);
}

TEST_F(EngineTest, TapOnAButtonRunsItsListenerOnlyWhenShownAndInteractable) {
    GameObject& o = engine.CreateObject("OnPlay");
    // The position is the centre of the rectangle. With a size of 300 by 150 the button spans 390
    // to 690 across and 885 to 1035 down, which leaves the tap at (100, 100) outside.
    o.transform.position = {540.0f, 960.0f, 0.0f};
    o.transform.size = {300.0f, 150.0f};
    int clicks = 0;
    Button& b = o.AddBehaviour<Button>([&] { ++clicks; });
    // Press and release fall in separate frames, so the engine sees the button held before it is
    // let go.
    auto tap = [&](Vec2 p) {
        engine.input().SetMousePosition(p);
        engine.input().PressMouse(0);
        Step();
        engine.input().ReleaseMouse(0);
        Step();
    };
    tap({540.0f, 960.0f});
    EXPECT_EQ(clicks, 1);
    tap({100.0f, 100.0f});
    EXPECT_EQ(clicks, 1);
    b.interactable = false;
    tap({540.0f, 960.0f});
    EXPECT_EQ(clicks, 1);
    // Made interactable again first, so that being hidden is the one reason the next tap does
    // nothing.
    b.interactable = true;
    o.SetActive(false);
    tap({540.0f, 960.0f});
    EXPECT_EQ(clicks, 1);
}

// A price or a wallet that grows past its label's width is drawn smaller, not cut off (the
// recording renderer measures half the size per character).
TEST_F(EngineTest, TextWiderThanItsLabelIsDrawnSmallerToFit) {
    test::RecordingRenderer renderer;
    engine.SetRenderer(&renderer);
    GameObject& o = engine.CreateObject("buyHP");
    o.transform.position = {540.0f, 960.0f, 0.0f};
    o.transform.size = {150.0f, 60.0f};
    Label& label = o.AddBehaviour<Label>("2000", 40.0f);
    struct Case {
        const char* text;
        float size;
    };
    for (const Case& c : {Case{"2000", 40.0f}, Case{"2048000000", 40.0f * 0.75f * 0.97f},
                          Case{"", 0.0f}, Case{"4096", 40.0f}}) {
        label.text = c.text;
        Step();
        // Empty text must lead to no draw call at all, so there is no size to compare.
        if (*c.text == '\0') {
            EXPECT_TRUE(renderer.texts.empty());
            continue;
        }
        // Stops the test before element 0 is read from an empty list. The list is not cleared here
        // between cases, so one entry also means that the previous frame's text is gone.
        ASSERT_EQ(renderer.textSizes.size(), 1u) << c.text;
        EXPECT_FLOAT_EQ(renderer.textSizes[0], c.size) << c.text;
    }
    engine.SetRenderer(nullptr);
}

// A routine whose first step starts another routine and then ends.
class Starter : public Behaviour {
  public:
    int innerSteps = 0;
    Routine Inner() {
        ++innerSteps;
        co_await NextFrame();
        ++innerSteps;
    }
    // The inner routine is started, and takes its first step, while the outer one is still inside
    // its own first step. The outer one then ends at once, so the engine adds one routine and
    // removes another during a single StartRoutine call.
    Routine Outer() {
        StartRoutine(Inner());
        co_return;
    }
};

TEST_F(EngineTest, RoutineThatStartsAnotherAndEndsLeavesTheOtherRunning) {
    Starter& s = engine.CreateObject("s").AddBehaviour<Starter>();
    s.StartRoutine(s.Outer());
    EXPECT_EQ(s.innerSteps, 1);
    // Only the inner routine is left; the outer one ended without taking it along.
    EXPECT_EQ(engine.RoutineCount(), 1U);
    // The inner routine needs one frame to finish. The second shows that nothing resumes it again.
    Step();
    Step();
    EXPECT_EQ(s.innerSteps, 2);
    EXPECT_EQ(engine.RoutineCount(), 0U);
}

// Loads another scene from its Awake: the opening scene hands over at once.
class LoadsOnAwake : public Behaviour {
  public:
    LoadsOnAwake(std::vector<std::string>& journal, std::string next)
        : journal_(journal), next_(std::move(next)) {}
    void Awake() override {
        // Written with the hook first, unlike the recorder's entries, so the two kinds are easy to
        // tell apart in a shared journal.
        journal_.push_back("Awake " + gameObject().name());
        // This request arrives while the current scene is still being applied, so it has to wait
        // until the remaining objects have woken.
        engine().LoadScene(next_);
    }
    void OnDestroy() override { journal_.push_back("OnDestroy " + gameObject().name()); }

  private:
    std::vector<std::string>& journal_;
    std::string next_;
};

// One LoadScene call carries out both changes before any frame runs. In the teardown, "later" is
// disabled before "splash" is destroyed, although "splash" was created first: disabling comes
// ahead of destroying across the scene.
TEST_F(EngineTest, SceneLoadedFromAwakeFollowsTheSceneBeingApplied) {
    std::vector<std::string>& j = journal;
    std::vector<std::string> loaded;
    engine.SetSceneLoadedCallback([&](const std::string& name) { loaded.push_back(name); });
    engine.RegisterScene("opening", [&](Engine& e) {
        e.CreateObject("splash").AddBehaviour<LoadsOnAwake>(j, "menu");
        e.CreateObject("later").AddBehaviour<Recorder>(j, "later");
    });
    engine.RegisterScene("menu", [&](Engine& e) { e.CreateObject("OnPlay"); });
    engine.LoadScene("opening");  // outside a frame
    // The rest of the opening scene still woke before it was taken down.
    EXPECT_EQ(j,
              (std::vector<std::string>{"Awake splash", "later:Awake", "later:OnEnable",
                                        "later:OnDisable", "OnDestroy splash", "later:OnDestroy"}));
    // The callback reports the opening scene too, even though it was replaced straight away, and
    // in the order the scenes were applied.
    EXPECT_EQ(loaded, (std::vector<std::string>{"opening", "menu"}));
    EXPECT_EQ(engine.activeScene(), "menu");
    EXPECT_EQ(engine.FindAll("OnPlay").size(), 1U);
    EXPECT_EQ(engine.ObjectCount(), 1U);
    // A further frame must not find a leftover request and change the scene again.
    Step();
    EXPECT_EQ(engine.activeScene(), "menu");
}

// Every load of this scene creates an object that asks for the same scene again, an endless chain.
// The engine stops after a limited number of changes, logs that and leaves the rest to the next
// frame; the object count of 1 shows that earlier copies were taken down.
TEST_F(EngineTest, SceneThatReloadsItselfFromAwakeDoesNotHang) {
    std::vector<std::string>& j = journal;
    engine.RegisterScene(
        "loop", [&](Engine& e) { e.CreateObject("again").AddBehaviour<LoadsOnAwake>(j, "loop"); });
    engine.LoadScene("loop");
    EXPECT_TRUE(Log::Contains("scene changes in a row; \"loop\" waits for the next frame"));
    EXPECT_EQ(engine.ObjectCount(), 1U);
    Step();  // the frame carries the chain on, a bounded step at a time
    EXPECT_EQ(engine.ObjectCount(), 1U);
}

TEST_F(EngineTest, PositionSetterAndTranslationWorkUnderAScaledParent) {
    GameObject& parent = engine.CreateObject("parent");
    parent.transform.position = {100.0f, 200.0f, 0.0f};
    parent.transform.localScale = {2.0f, 0.5f, 1.0f};
    GameObject& child = engine.CreateObject("GameTitle", &parent);
    child.SetWorldPosition({300.0f, 100.0f, 0.0f});
    // The setter undoes the parent's offset and scale: (300 - 100) / 2 = 100 across and (100 -
    // 200) / 0.5 = -200 down.
    EXPECT_EQ(child.transform.position, (Vec3{100.0f, -200.0f, 0.0f}));
    EXPECT_EQ(child.WorldPosition(), (Vec3{300.0f, 100.0f, 0.0f}));
    // Translation moves by canvas units, not by the parent's scaled units.
    child.Translate({-100.0f, 10.0f, 0.0f});
    // Moving by -100 on the canvas changes the local x by only -50, from 100 to 50, because the
    // parent doubles that axis.
    EXPECT_EQ(child.WorldPosition(), (Vec3{200.0f, 110.0f, 0.0f}));
    // An axis flattened to 0 keeps its local coordinate instead of dividing by zero.
    parent.transform.localScale = {0.0f, 1.0f, 1.0f};
    child.SetWorldPosition({999.0f, 250.0f, 0.0f});
    // Both results are 50 for different reasons: x is the value kept from the translation above,
    // while y is computed as (250 - 200) / 1.
    EXPECT_EQ(child.transform.position.x, 50.0f);
    EXPECT_EQ(child.transform.position.y, 50.0f);
    GameObject& root = engine.CreateObject("root");
    // Without a parent, local and canvas coordinates are the same, so the translation lands in the
    // position unchanged.
    root.Translate({5.0f, 6.0f, 7.0f});
    EXPECT_EQ(root.transform.position, (Vec3{5.0f, 6.0f, 7.0f}));
}

// Keeps the text size and rectangle of each DrawText.
class TextRecorder : public Renderer {
  public:
    void BeginFrame(Color) override {}
    void FillRect(const Rect&, Color) override {}
    void StrokeRect(const Rect&, Color, float) override {}
    void DrawTexture(const Texture&, const Rect&, Color, const Matrix4x4&) override {}
    // A width of 0 fits into any label, so text is never shrunk to fit and the recorded sizes come
    // from scaling alone.
    float TextWidth(std::string_view, float, FontStyle = FontStyle::Regular) override {
        return 0.0f;
    }
    void EndFrame() override {}
    void DrawText(std::string_view, const Rect& box, float pixelSize, Color, TextAlign,
                  FontStyle = FontStyle::Regular) override {
        // Both lists grow together, so the same index in each belongs to the same DrawText call.
        sizes.push_back(pixelSize);
        boxes.push_back(box);
    }
    std::vector<float> sizes;
    std::vector<Rect> boxes;
};

// Scales multiply down the tree, and the text follows the vertical one: the title gets 50 * 1.2 =
// 60 and the inner label 10 * 2 * 1.2 = 24, although its own horizontal scale is 1. The parent is
// drawn before its child, which fixes the indices.
TEST_F(EngineTest, ScaleGrowsALabelsTextWithItsRectangle) {
    TextRecorder renderer;
    engine.SetRenderer(&renderer);
    GameObject& title = engine.CreateObject("GameTitle");
    title.transform.size = {400.0f, 100.0f};
    title.AddBehaviour<Label>("fightdeck", 50.0f);
    GameObject& inner = engine.CreateObject("inner", &title);
    inner.transform.size = {100.0f, 20.0f};
    inner.transform.localScale = {1.0f, 2.0f, 1.0f};
    inner.AddBehaviour<Label>("x", 10.0f);
    title.transform.localScale = {1.2f, 1.2f, 1.2f};
    Step();
    ASSERT_EQ(renderer.sizes.size(), 2U);
    EXPECT_FLOAT_EQ(renderer.sizes[0], 60.0f);
    EXPECT_FLOAT_EQ(renderer.boxes[0].height, 120.0f);
    EXPECT_FLOAT_EQ(renderer.sizes[1], 24.0f);
    engine.SetRenderer(nullptr);
}

TEST_F(EngineTest, StalledFrameAdvancesGameTimeByAThirdOfASecondAtMost) {
    Step(5.0);
    EXPECT_DOUBLE_EQ(engine.time().deltaTime(), Time::kMaximumDeltaTime);
    EXPECT_DOUBLE_EQ(engine.time().time(), Time::kMaximumDeltaTime);
    // The limit applies to game time only; unscaled and real time keep the full five seconds.
    EXPECT_DOUBLE_EQ(engine.time().unscaledDeltaTime(), 5.0);
    EXPECT_DOUBLE_EQ(engine.time().realtimeSinceStartup(), 5.0);
    engine.time().SetTimeScale(2.0);
    Step(1.0);
    // The limit is laid on the raw frame length and the scale comes afterwards, so a scaled delta
    // may exceed it. The same holds for the next frame, where 0.25 * 2 = 0.5 passes uncut.
    EXPECT_DOUBLE_EQ(engine.time().deltaTime(), 2.0 * Time::kMaximumDeltaTime);
    Step(0.25);  // an ordinary frame is not touched
    EXPECT_DOUBLE_EQ(engine.time().deltaTime(), 0.5);
}

class TapFixture : public EngineFixture {
  protected:
    // The x and y of the rectangle become the object's position, which is its centre and not a
    // corner. Under a parent they are local to it.
    GameObject& Box(const std::string& name, Rect r, GameObject* parent = nullptr) {
        GameObject& o = engine.CreateObject(name, parent);
        o.transform.position = {r.x, r.y, 0.0f};
        o.transform.size = {r.width, r.height};
        return o;
    }
    // Takes two frames, one that sees the press and one that sees the release.
    void Tap(Vec2 p) {
        engine.input().SetMousePosition(p);
        engine.input().PressMouse(0);
        Step();
        engine.input().ReleaseMouse(0);
        Step();
    }
};

TEST_F(TapFixture, ShownPanelKeepsTapsOffTheButtonsUnderIt) {
    int under = 0;
    int onPanel = 0;
    GameObject& button = Box("OnStoryMode", {540, 960, 300, 150});
    button.AddBehaviour<Button>([&] { ++under; });
    GameObject& panel = Box("panel", {540, 960, 800, 600});
    Image& image = panel.AddBehaviour<Image>(Color{0, 0, 0, 0.8f});
    GameObject& close = Box("OnBack", {540, 700, 200, 100}, &panel);
    // Replaces the position given above, which under a parent would count as an offset. The centre
    // is now at (540, 960 - 200) = (540, 760), where the second tap goes.
    close.transform.position = {0, -200, 0};
    close.AddBehaviour<Button>([&] { ++onPanel; });
    GameObject& icon = Box("icon", {0, 0, 50, 50}, &close);
    // The icon has no button of its own and covers the middle of its parent, so a tap there must
    // be passed up to the button above it in the tree.
    icon.AddBehaviour<Image>();

    Tap({540, 960});
    EXPECT_EQ(under, 0);  // the panel takes it
    Tap({540, 760});
    EXPECT_EQ(onPanel, 1);  // the button on the panel, through its own icon
    image.raycastTarget = false;
    Tap({540, 960});
    EXPECT_EQ(under, 1);  // a panel that lets taps through
    image.raycastTarget = true;
    panel.SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(under, 2);  // hidden, it blocks nothing

    // A panel shown between press and release cancels the tap.
    engine.input().SetMousePosition({540, 960});
    engine.input().PressMouse(0);
    Step();
    panel.SetActive(true);
    engine.input().ReleaseMouse(0);
    Step();
    // The press had landed on the button, but the release is caught by the panel, so the count
    // stays at 2.
    EXPECT_EQ(under, 2);
}

TEST_F(TapFixture, ButtonDrawnBelowAnotherOrNotInteractableSwallowsTheTap) {
    int below = 0;
    int above = 0;
    Box("below", {540, 960, 300, 150}).AddBehaviour<Button>([&] { ++below; });
    // Created later at the same place, so it lies on top. Switching it to not interactable stops
    // its action but not its hold on the tap, which never reaches the one below.
    Button& top = Box("above", {540, 960, 300, 150}).AddBehaviour<Button>([&] { ++above; });
    Tap({540, 960});
    EXPECT_EQ(above, 1);
    top.interactable = false;
    Tap({540, 960});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
}

TEST_F(TapFixture, WidgetsDrawnOverTheGuiTakeTapsAboveEverythingElse) {
    int back = 0;
    int next = 0;
    Button& onBack = Box("OnBack", {540, 170, 440, 150}).AddBehaviour<Button>([&] { ++back; });
    // Lifts the button over the panel, although the panel is created later and would otherwise
    // cover it.
    onBack.overGui = true;
    Box("Panel", {540, 960, 1080, 1920}).AddBehaviour<Image>();  // later, over the whole canvas
    Tap({540, 170});
    EXPECT_EQ(back, 1);
    onBack.overGui = false;
    Tap({540, 170});
    EXPECT_EQ(back, 1);  // the panel lies on top now

    // A panel drawn over the GUI keeps taps off an ordinary button later in the tree.
    Image& shade = Box("Shade", {540, 1500, 600, 300}).AddBehaviour<Image>();
    shade.overGui = true;
    // Created after the shade and thus above it in ordinary order; the shade wins only while its
    // overGui is set.
    Box("OnNext", {540, 1500, 200, 100}).AddBehaviour<Button>([&] { ++next; });
    Tap({540, 1500});
    EXPECT_EQ(next, 0);
    shade.overGui = false;
    Tap({540, 1500});
    EXPECT_EQ(next, 1);
}

TEST_F(TapFixture, EveryFingerPressesTheButtonUnderItOnItsOwn) {
    int left = 0;
    int right = 0;
    int taps = 0;
    engine.SetTapHook([&] { ++taps; });
    Button& walk = Box("walk", {200, 300, 200, 200}).AddBehaviour<Button>([&] { ++left; });
    walk.onPress = true;
    walk.tapSound = false;
    Button& menu = Box("menu", {800, 300, 200, 200}).AddBehaviour<Button>([&] { ++right; });
    // Changes one finger and leaves the others as they are: it copies the current touches, removes
    // the entry for this finger if there is one, and adds the new one. Without the removal a
    // finger would appear twice in the list.
    auto touch = [&](int finger, Vec2 p, TouchPhase phase) {
        std::vector<Touch> touches = engine.input().Touches();
        std::erase_if(touches, [finger](const Touch& t) { return t.fingerId == finger; });
        touches.push_back({finger, p, {}, phase});
        engine.input().SetTouches(touches);
    };
    // Both fingers go down in the same frame: the press-button acts at once, silently.
    touch(0, {200, 300}, TouchPhase::Began);
    touch(1, {800, 300}, TouchPhase::Began);
    Step();
    EXPECT_TRUE(walk.pressed());
    EXPECT_TRUE(menu.pressed());
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    // The hook stands for the tap sound: the press control has its sound turned off, and the
    // ordinary button has not been released yet.
    EXPECT_EQ(taps, 0);
    // The tap-button acts on its release, with the tap sound; the held one stays held.
    touch(1, {800, 300}, TouchPhase::Ended);
    Step();
    EXPECT_EQ(right, 1);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(menu.pressed());
    EXPECT_TRUE(walk.pressed());
    EXPECT_EQ(left, 1);
    // A cancelled finger, or one whose button is hidden, lets go without acting.
    touch(0, {200, 300}, TouchPhase::Canceled);
    Step();
    EXPECT_FALSE(walk.pressed());
    touch(2, {800, 300}, TouchPhase::Began);
    Step();
    // One frame in hiding is enough to lose the press. Showing the button again does not bring it
    // back, so the later release leaves the count at 1.
    menu.gameObject().SetActive(false);
    Step();
    menu.gameObject().SetActive(true);
    EXPECT_FALSE(menu.pressed());
    touch(2, {800, 300}, TouchPhase::Ended);
    Step();
    EXPECT_EQ(right, 1);
    // The mouse is a pointer beside the fingers.
    touch(0, {200, 300}, TouchPhase::Began);
    engine.input().SetMousePosition({200, 300});
    engine.input().PressMouse(0);
    Step();
    // One press from the start of the test, one from the finger that has just come down again and
    // one from the mouse make 3.
    EXPECT_EQ(left, 3);
    engine.input().ReleaseMouse(0);
    Step();
    // The mouse has let go, but the finger still holds the button, so it remains pressed.
    EXPECT_TRUE(walk.pressed());
    // The hook captures a local counter by reference and is therefore removed before the test
    // ends.
    engine.SetTapHook({});
}

TEST_F(TapFixture, APointerSlidesAcrossPressControlsAndKeepsAnOrdinaryButton) {
    // Two press controls side by side (a thumb's walk buttons), an ordinary button apart.
    int back = 0;
    int forward = 0;
    int menu = 0;
    // Builds a button that acts on the press. It keeps a reference to the counter it is given, so
    // the counter has to live as long as the button can be pressed.
    auto control = [&](const char* name, Vec2 at, int& count) -> Button& {
        Button& b = Box(name, {at.x, at.y, 200, 200}).AddBehaviour<Button>([&count] { ++count; });
        b.onPress = true;
        return b;
    };
    Button& stepBack = control("back", {200, 300}, back);
    Button& stepForward = control("forward", {420, 300}, forward);
    Button& tap = Box("menu", {800, 300, 200, 200}).AddBehaviour<Button>([&] { ++menu; });
    const Vec2 onBack{200, 300}, onForward{420, 300}, onMenu{800, 300}, nowhere{600, 900};
    // The same rules for the mouse and for a finger.
    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        // Both passes use the same buttons, so the counters start over here and each pass has to
        // end with its pointer released.
        back = forward = menu = 0;
        // Turns one phase into either kind of input and runs a frame. The finger replaces the
        // whole touch list, while a mouse move sets nothing but the position, because the mouse
        // button keeps its state.
        auto pointer = [&](Vec2 p, TouchPhase phase) {
            if (finger) {
                engine.input().SetTouches({{4, p, {}, phase}});
            } else {
                engine.input().SetMousePosition(p);
                if (phase == TouchPhase::Began) engine.input().PressMouse(0);
                if (phase == TouchPhase::Ended) engine.input().ReleaseMouse(0);
            }
            Step();
        };
        // Lists the pressed states in the fixed order back, forward, menu.
        auto held = [&] {
            return std::vector<bool>{stepBack.pressed(), stepForward.pressed(), tap.pressed()};
        };
        using Held = std::vector<bool>;
        // From one press control onto the next: the first lets go, the second acts.
        pointer(onBack, TouchPhase::Began);
        EXPECT_EQ(held(), (Held{true, false, false}));
        pointer(onForward, TouchPhase::Moved);
        EXPECT_EQ(held(), (Held{false, true, false}));
        EXPECT_EQ(back, 1);
        EXPECT_EQ(forward, 1);
        // Off every control it holds nothing; back on one it presses it again. It never takes
        // an ordinary button.
        pointer(nowhere, TouchPhase::Moved);
        EXPECT_EQ(held(), (Held{false, false, false}));
        pointer(onMenu, TouchPhase::Moved);
        EXPECT_EQ(held(), (Held{false, false, false}));
        pointer(onBack, TouchPhase::Moved);
        EXPECT_EQ(held(), (Held{true, false, false}));
        EXPECT_EQ(back, 2);
        pointer(onBack, TouchPhase::Ended);
        EXPECT_EQ(held(), (Held{false, false, false}));
        EXPECT_EQ(menu, 0);
        // Down beside the controls, then onto one: a thumb that landed a little off.
        pointer(nowhere, TouchPhase::Began);
        pointer(onForward, TouchPhase::Moved);
        EXPECT_EQ(held(), (Held{false, true, false}));
        EXPECT_EQ(forward, 2);
        pointer(onForward, TouchPhase::Ended);
        // An ordinary button keeps its press: pressed while the pointer is on it, tapped only
        // on a release on it, and no control under the way takes the pointer.
        pointer(onMenu, TouchPhase::Began);
        pointer(onForward, TouchPhase::Moved);
        // The pointer still belongs to the ordinary button but is off it, so that one shows as not
        // pressed, and the control under the pointer is not pressed either.
        EXPECT_EQ(held(), (Held{false, false, false}));
        EXPECT_EQ(forward, 2);
        pointer(onMenu, TouchPhase::Moved);
        EXPECT_EQ(held(), (Held{false, false, true}));
        pointer(onMenu, TouchPhase::Ended);
        EXPECT_EQ(menu, 1);
        pointer(onMenu, TouchPhase::Began);
        pointer(nowhere, TouchPhase::Moved);
        pointer(nowhere, TouchPhase::Ended);
        // Released away from the button, so this press does not become a tap and the count stays
        // at 1.
        EXPECT_EQ(menu, 1);
        EXPECT_EQ(held(), (Held{false, false, false}));
    }
}

TEST_F(EngineTest, FindAllMatchesPathSuffixes) {
    GameObject& a = engine.CreateObject("player1Card");
    engine.CreateObject("Zahak", &a);
    GameObject& b = engine.CreateObject("player2Card");
    engine.CreateObject("Zahak", &b);
    EXPECT_EQ(engine.FindAll("Zahak").size(), 2U);
    // The parent's name narrows the two matches to one. The assertion stops the test before
    // element 0 is read from an empty result.
    ASSERT_EQ(engine.FindAll("player1Card/Zahak").size(), 1U);
    EXPECT_EQ(engine.FindAll("player1Card/Zahak")[0]->Path(), "player1Card/Zahak");
    EXPECT_TRUE(engine.FindAll("nobody").empty());
}

}  // namespace
}  // namespace fd
