#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "support/EngineFixture.h"

namespace fd {
namespace {

using test::EngineFixture;

// Records every hook into a shared journal as "<tag>:<hook>".
class Recorder : public Behaviour {
  public:
    Recorder(std::vector<std::string>& journal, std::string tag)
        : journal_(journal), tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("Quit"); }
    bool throwInUpdate = false;

  private:
    void Note(const char* hook) { journal_.push_back(tag_ + ":" + hook); }
    std::vector<std::string>& journal_;
    std::string tag_;
};

std::size_t Count(const std::vector<std::string>& j, const std::string& entry) {
    return static_cast<std::size_t>(std::count(j.begin(), j.end(), entry));
}

std::ptrdiff_t IndexOf(const std::vector<std::string>& j, const std::string& entry) {
    const auto it = std::find(j.begin(), j.end(), entry);
    return it == j.end() ? -1 : it - j.begin();
}

using EngineTest = EngineFixture;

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
    Step();
    Step();
    EXPECT_LT(IndexOf(j, "b:Awake"), IndexOf(j, "a:Start"));
    EXPECT_EQ(Count(j, "a:Start"), 1U);
    EXPECT_EQ(Count(j, "a:Update"), 2U);
    EXPECT_LT(IndexOf(j, "a:Start"), IndexOf(j, "a:Update"));
}

TEST_F(EngineTest, HidingStopsFrameCallsAndShowingEnablesAgain) {
    std::vector<std::string>& j = journal;
    GameObject& parent = engine.CreateObject("parent");
    GameObject& child = engine.CreateObject("child", &parent);
    child.AddBehaviour<Recorder>(j, "c");
    Step();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    j.clear();
    Step();
    Step();
    EXPECT_EQ(Count(j, "c:Update"), 0U);
    parent.SetActive(true);
    Step();
    EXPECT_EQ(j, (std::vector<std::string>{"c:OnEnable", "c:Update"}));
}

TEST_F(EngineTest, StartWaitsForTheFirstShownFrame) {
    std::vector<std::string>& j = journal;
    GameObject& o = engine.CreateObject("o");
    o.SetActive(false);
    o.AddBehaviour<Recorder>(j, "o");
    Step();
    EXPECT_EQ(Count(j, "o:Start"), 0U);
    o.SetActive(true);
    Step();
    EXPECT_EQ(Count(j, "o:Start"), 1U);
}

class Waiter : public Behaviour {
  public:
    int steps = 0;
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
    Step(0.95);
    EXPECT_EQ(w.steps, 1);
    Step(0.05);
    EXPECT_EQ(w.steps, 2);
    Step();
    EXPECT_EQ(w.steps, 3);
    EXPECT_EQ(engine.RoutineCount(), 0U);
}

TEST_F(EngineTest, GameSecondWaitHoldsAtTimeScaleZeroButRealWaitDoesNot) {
    Waiter& game = engine.CreateObject("g").AddBehaviour<Waiter>();
    Waiter& real = engine.CreateObject("r").AddBehaviour<Waiter>();
    real.kind = WaitKind::RealSeconds;
    game.StartRoutine(game.Run());
    real.StartRoutine(real.Run());
    engine.time().SetTimeScale(0.0);
    Step(5.0);
    EXPECT_EQ(game.steps, 1);
    EXPECT_EQ(real.steps, 2);
    EXPECT_DOUBLE_EQ(engine.time().time(), 0.0);
    engine.time().SetTimeScale(1.0);
    Step(1.0);
    EXPECT_EQ(game.steps, 2);
}

TEST_F(EngineTest, RoutineNeverRunsAfterItsOwnerIsDestroyed) {
    GameObject& o = engine.CreateObject("w");
    Waiter& w = o.AddBehaviour<Waiter>();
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
    const ObjectRef ref = o.ref();
    engine.Destroy(o, 2.0);
    Step(1.9);
    EXPECT_TRUE(ref.Alive());
    Step(0.1);
    EXPECT_FALSE(ref.Alive());
    EXPECT_EQ(Count(j, "t:OnDestroy"), 1U);
    // A new object may reuse the slot; the old handle still reports gone.
    GameObject& again = engine.CreateObject("again");
    EXPECT_FALSE(ref.Alive());
    EXPECT_TRUE(again.ref().Alive());
}

class Listener : public Behaviour {
  public:
    void Awake() override {
        OnMessage("LoadData", [this](const std::any& arg) { received = std::any_cast<int>(arg); });
    }
    int received = 0;
};

TEST_F(EngineTest, MessagesReachReceiversAndMissingReceiverIsLoggedOnly) {
    GameObject& card = engine.CreateObject("card");
    card.AddBehaviour<Listener>();
    EXPECT_TRUE(engine.SendMessage(card, "LoadData", 7));
    EXPECT_EQ(card.GetBehaviour<Listener>()->received, 7);

    GameObject& plain = engine.CreateObject("plain");
    bool carriedOn = false;
    EXPECT_FALSE(engine.SendMessage(plain, "LoadData", 7));
    carriedOn = true;
    EXPECT_TRUE(carriedOn);
    EXPECT_TRUE(Log::Contains("\"LoadData\" has no receiver on object \"plain\""));

    Log::Clear();
    engine.SendMessage(plain, "LoadData", 7, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0U);
}

TEST_F(EngineTest, ExceptionInOneHookDoesNotStopTheOthers) {
    std::vector<std::string>& j = journal;
    engine.CreateObject("bad").AddBehaviour<Recorder>(j, "bad").throwInUpdate = true;
    engine.CreateObject("good").AddBehaviour<Recorder>(j, "good");
    Step();
    Step();
    EXPECT_EQ(Count(j, "good:Update"), 2U);
    EXPECT_EQ(Count(j, "bad:Update"), 2U);
    EXPECT_TRUE(Log::Contains("Update of Recorder on \"bad\": boom"));
}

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
    Step(1.0);
    EXPECT_EQ(w.steps, 2);
    EXPECT_TRUE(Log::Contains("routine step of Thrower on \"t\": step failed"));
    EXPECT_EQ(engine.RoutineCount(), 1U);
}

TEST_F(EngineTest, PersistentObjectsSurviveSceneChanges) {
    std::vector<std::string>& j = journal;
    engine.RegisterScene("one", [&](Engine& e) {
        GameObject& keep = e.CreateObject("keep");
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
    engine.LoadScene("nowhere");
    EXPECT_TRUE(Log::Contains("no scene named \"nowhere\""));
    EXPECT_EQ(engine.activeScene(), "two");
}

TEST_F(EngineTest, QuitRunsEveryQuitHook) {
    std::vector<std::string>& j = journal;
    engine.CreateObject("a").AddBehaviour<Recorder>(j, "a");
    engine.CreateObject("b").AddBehaviour<Recorder>(j, "b");
    Step();
    engine.Quit();
    EXPECT_EQ(Count(j, "a:Quit"), 1U);
    EXPECT_EQ(Count(j, "b:Quit"), 1U);
    EXPECT_EQ(engine.ObjectCount(), 0U);
}

TEST_F(EngineTest, TapOnAButtonRunsItsListenerOnlyWhenShownAndInteractable) {
    GameObject& o = engine.CreateObject("OnPlay");
    o.transform.position = {540.0f, 960.0f, 0.0f};
    o.transform.size = {300.0f, 150.0f};
    int clicks = 0;
    Button& b = o.AddBehaviour<Button>([&] { ++clicks; });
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
    b.interactable = true;
    o.SetActive(false);
    tap({540.0f, 960.0f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EngineTest, FindAllMatchesPathSuffixes) {
    GameObject& a = engine.CreateObject("player1Card");
    engine.CreateObject("Zahak", &a);
    GameObject& b = engine.CreateObject("player2Card");
    engine.CreateObject("Zahak", &b);
    EXPECT_EQ(engine.FindAll("Zahak").size(), 2U);
    ASSERT_EQ(engine.FindAll("player1Card/Zahak").size(), 1U);
    EXPECT_EQ(engine.FindAll("player1Card/Zahak")[0]->Path(), "player1Card/Zahak");
    EXPECT_TRUE(engine.FindAll("nobody").empty());
}

}  // namespace
}  // namespace fd
