/*
 * Drives a ScriptRunner with script lines and checks its messages, the frames it runs and the
 * state of the game behind it. The fixture starts a whole game on an empty data directory, runs it
 * past its start-up and adds a few probe objects for the lines to act on. ErrorOf runs a single
 * line and turns its ScriptError into text, while Run and RunFile take whole scripts, report to
 * `err` and return 0 or 1. A probe behaviour records the input of each frame, so that taps and
 * drags can be checked frame by frame. A restart replaces the game, and the probe objects go with
 * it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "FrontEnd.h"
#include "Scenes.h"
#include "ScriptRunner.h"
#include "core/GameManager.h"
#include "platform/engine/Ui.h"
#include "platform/io/LocalClock.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/UrlOpener.h"
#include "support/TempDir.h"

namespace fd {
namespace {

// Notes every frame's pointer and key state.
class PointerProbe : public Behaviour {
  public:
    // A copy of one frame's input, kept because the engine's own state has moved on by the time a
    // test looks.
    struct Sample {
        Vec2 mouse;
        bool held, down, up, key;
        std::vector<Touch> touches;
    };
    // The vector is only referred to, so it has to outlive the engine that holds this behaviour.
    explicit PointerProbe(std::vector<Sample>& samples) : samples_(samples) {}
    void Update() override {
        Input& in = engine().input();
        samples_.push_back({in.MousePosition(), in.GetMouseButton(0), in.GetMouseButtonDown(0),
                            in.GetMouseButtonUp(0), in.AnyKeyDown(), in.Touches()});
    }

  private:
    std::vector<Sample>& samples_;
};

// Each test gets its own game and data directory, so no save or preference passes from one test to
// another.
class ScriptRunnerTest : public ::testing::Test {
  protected:
    ScriptRunnerTest() {
        // Comes before the runner is made, so the start-up is quiet as well.
        Log::SetEcho(false);
        runner_ = std::make_unique<ScriptRunner>(Options(), out, err);
        // Past the start-up frames, so the objects below belong to the scene that stays.
        runner_->Execute("frames 3");
        // Since the probe joins only now, `samples` is still empty when a test begins, and index 0
        // is the first frame of the test's first command.
        AddProbes();
    }
    // The echo switch belongs to the whole process, so it is put back for the tests that follow.
    ~ScriptRunnerTest() override { Log::SetEcho(true); }

    GameOptions Options() const {
        GameOptions o;
        o.dataDirectory = dir_.path();
        return o;
    }

    // The values are picked for the checks: a text with a double space and a blank at its end, a
    // slider at a value a float holds exactly, and two objects named "card" under different
    // parents.
    void AddProbes() {
        Engine& e = engine();
        GameObject& root = e.CreateObject("probeRoot");
        GameObject& label = e.CreateObject("probeLabel", &root);
        label.AddBehaviour<Label>("Hello  world ");
        GameObject& slider = e.CreateObject("probeSlider", &root);
        slider.AddBehaviour<Slider>().SetValue(0.25f);
        GameObject& button = e.CreateObject("probeButton", &root);
        // The position is the button's centre, so it covers x from 150 to 250 and y from 270 to
        // 330.
        button.transform.position = {200.0f, 300.0f, 0.0f};
        button.transform.size = {100.0f, 60.0f};
        button.AddBehaviour<Button>([this] { ++clicks; });
        GameObject& p1 = e.CreateObject("p1", &root);
        GameObject& p2 = e.CreateObject("p2", &root);
        e.CreateObject("card", &p1);
        hiddenCard = &e.CreateObject("card", &p2);
        e.CreateObject("pointer").AddBehaviour<PointerProbe>(samples);
    }

    // Asked of the runner each time, because a restart puts another game in its place and a kept
    // reference would point into the old one.
    Engine& engine() { return runner_->game()->engine(); }
    ScriptRunner& runner() { return *runner_; }

    // The message of the ScriptError that the line throws, or "" when it runs.
    std::string ErrorOf(const std::string& line) {
        // Only ScriptError is turned into text. Any other exception leaves this method and fails
        // the test, so "" does mean that the line ran.
        try {
            runner_->Execute(line);
        } catch (const ScriptError& e) {
            return e.what();
        }
        return "";
    }

    test::TempDir dir_;
    std::ostringstream out;
    std::ostringstream err;
    int clicks = 0;
    std::vector<PointerProbe::Sample> samples;
    // The card under p2. It starts out shown; the tests that need it hidden hide it themselves.
    GameObject* hiddenCard = nullptr;
    // Declared last and so destroyed first: the game inside refers to `samples` and, through the
    // button's action, to `clicks`, and its files lie in `dir_`.
    std::unique_ptr<ScriptRunner> runner_;
};

TEST_F(ScriptRunnerTest, BadLinesAreRefusedWithAClearMessage) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The messages may be just a part of the full text. Among the numbers, twenty nines are more
    // than 64 bits hold, 1e400 is beyond a double, and "+-1" must not pass once its plus sign is
    // taken off. Some lines are well formed and fail only on the state of the game, such as ending
    // a fight when none is running. The objects are given by a short name and reported by their
    // full path.
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"frames", "frames: expected 1 argument (N), got 0 arguments"},
        {"frames 1 2", "frames: expected 1 argument (N), got 2 arguments"},
        {"frames x", "bad count for frames: \"x\""},
        {"frames -1", "bad count for frames: \"-1\""},
        {"frames 1.5", "bad count for frames: \"1.5\""},
        {"frames 99999999999999999999", "bad count for frames"},
        {"wait nan", "bad number for wait: \"nan\""},
        {"wait 1e400", "bad number for wait"},
        {"wait -1", "wait must be 0 .. 1000000 seconds, not -1"},
        {"tap", "tap: expected 1 argument (PATH), got 0 arguments"},
        {"drag probeButton 10 10", "drag: expected 4 arguments (PATH DX DY S), got 3 arguments"},
        {"touch probeButton 10 inf 1", "bad number for DY: \"inf\""},
        {"drag probeButton 1e9 0 1", "drag: a move of at most 1000000 pixels"},
        {"key now", "key: expected no arguments, got 1 argument"},
        {"clock", "clock: expected 1 argument (H hours), got 0 arguments"},
        {"clock soon", "bad number for H: \"soon\""},
        {"clock +-1", "bad number for H: \"+-1\""},
        {"clock 1e12", "clock: "},
        {"fight-end 3 100", "fight-end: the winner W is 1 or 2"},
        {"fight-end 1.0 100", "bad whole number for W: \"1.0\""},
        {"fight-end 1 100", "fight-end: no fight is running"},
        {"restart now", "restart: expected no arguments, got 1 argument"},
        {"dump a b", "dump: expected 0 or 1 argument ([FILE]), got 2 arguments"},
        {"await probeLabel",
         "await: expected PATH shown|hidden [S] or screen NAME [S], got 1 arguments"},
        {"await probeLabel gone", "await: expected PATH shown|hidden [S] or screen NAME [S]"},
        {"expect pref", "expect: expected a subject and a check"},
        {"expect pref volume", "expect pref: expected KEY TEXT or KEY absent"},
        {"expect sound a b", "expect sound: expected 1 argument (NAME), got 2 arguments"},
        {"expect url", "expect: expected a subject and a check"},
        {"await screen X -2", "await must be 0 .. 1000000 seconds"},
        {"expect screen", "expect: expected a subject and a check"},
        {"expect screen A B", "expect screen: expected 1 argument (NAME), got 2 arguments"},
        {"expect gold many", "bad whole number for gold: \"many\""},
        {"expect probeLabel glows", "expect: unknown check \"glows\""},
        {"expect probeLabel shown now", "expect PATH shown: expected nothing after it"},
        {"expect probeSlider value", "expect PATH value: expected 1 argument (V)"},
        {"expect probeSlider value half", "bad number for V: \"half\""},
        {"expect probeButton interactable yes", "interactable: true or false, not \"yes\""},
        {"expect probeLabel value 1", "\"probeRoot/probeLabel\" has no slider"},
        {"expect probeSlider text x", "\"probeRoot/probeSlider\" has no label"},
        {"expect probeLabel interactable true", "\"probeRoot/probeLabel\" has no button"},
        {"tap a//b", "bad object path \"a//b\""},
        {"tap /a", "bad object path \"/a\""},
        {"tap probeButton until probeLabel", "tap: expected PATH or PATH until OTHER shown [S]"},
        {"tap probeButton until nothing shown 0.5",
         "\"nothing\" not shown after 0.5 s of tapping \"probeButton\""},
        {"tap probeButton until a//b shown", "bad object path \"a//b\""},
    };
    for (const Case& c : cases) {
        // A line that wrongly runs gives "", which contains none of the messages, so it fails the
        // check below too.
        const std::string message = ErrorOf(c.line);
        EXPECT_NE(message.find(c.message), std::string::npos)
            << "line: " << c.line << "\nmessage: " << message;
    }
}

TEST_F(ScriptRunnerTest, ObjectPathsMustNameOneObject) {
    // Both cards shown: ambiguous, and the error lists them.
    std::string message = ErrorOf("expect card shown");
    // The message gives both counts, since it is the number of shown objects that makes a short
    // name ambiguous.
    EXPECT_NE(message.find("\"card\" matches 2 objects, 2 of them shown: "
                           "probeRoot/p1/card (shown), probeRoot/p2/card (shown)"),
              std::string::npos)
        << message;
    // A longer path picks one.
    EXPECT_EQ(ErrorOf("expect p2/card shown"), "");
    // Of several, the only shown one is meant.
    hiddenCard->SetActive(false);
    // With one card hidden the bare name leads to the other, while the longer path on the next
    // line still finds the hidden one.
    EXPECT_EQ(ErrorOf("expect card shown"), "");
    EXPECT_EQ(ErrorOf("expect p2/card hidden"), "");
    // A missing path lists the objects of the same name.
    message = ErrorOf("expect p3/card shown");
    EXPECT_NE(message.find("no object \"p3/card\"; candidates: probeRoot/p1/card (shown), "
                           "probeRoot/p2/card (hidden)"),
              std::string::npos)
        << message;
    // Or, when none has the name, the objects whose names contain it.
    message = ErrorOf("tap probe");
    EXPECT_NE(message.find("no object \"probe\"; candidates: probeRoot"), std::string::npos)
        << message;
    EXPECT_NE(ErrorOf("expect nothingLikeThis shown").find("no object \"nothingLikeThis\""),
              std::string::npos);
}

TEST_F(ScriptRunnerTest, ExpectationsReadLabelsSlidersButtonsAndScreens) {
    // The expected text is the rest of the line as it stands. The double space and the blank at
    // the end count, so the same line without that blank fails.
    EXPECT_EQ(ErrorOf("expect probeLabel text Hello  world "), "");
    EXPECT_EQ(ErrorOf("expect probeLabel text Hello  world"),
              "\"probeRoot/probeLabel\" text is \"Hello  world \", not \"Hello  world\"");
    // Slider values are compared with a small tolerance: 0.0000001 off still passes, 0.0001 off
    // does not.
    EXPECT_EQ(ErrorOf("expect probeSlider value 0.2500001"), "");
    EXPECT_NE(ErrorOf("expect probeSlider value 0.2501"), "");
    EXPECT_EQ(ErrorOf("expect probeButton interactable true"), "");
    engine().FindAll("probeButton").front()->GetBehaviour<Button>()->interactable = false;
    EXPECT_EQ(ErrorOf("expect probeButton interactable true"),
              "\"probeRoot/probeButton\" is not interactable");
    EXPECT_EQ(ErrorOf("expect p1/card hidden"), "\"probeRoot/p1/card\" is shown");
    const std::string screen = runner().game()->framework().screenFlow().currentScreenName();
    EXPECT_EQ(ErrorOf("expect screen " + screen), "");
    EXPECT_EQ(ErrorOf("expect screen Elsewhere"),
              "the screen is \"" + screen + "\", not \"Elsewhere\"");
    // The echo is off in these tests, yet the line is kept in the log, and any part of it is
    // enough for a match.
    Log::Warning("the probe says hi");
    EXPECT_EQ(ErrorOf("expect log probe says hi"), "");
    EXPECT_EQ(ErrorOf("expect log probe says bye"), "no log line contains \"probe says bye\"");
}

TEST_F(ScriptRunnerTest, WalletIsTheGameManagers) {
    ASSERT_NE(GameManager::GetInstance(), nullptr);
    // Set on the manager that the running game made, so the check below proves that the script
    // reads this one.
    GameManager::GetInstance()->SetGold(250);
    EXPECT_EQ(ErrorOf("expect gold 250"), "");
    EXPECT_EQ(ErrorOf("expect energy 1"), "energy is 0, not 1");
    // Labels may carry the wallet's names: a check word makes it the label's check.
    GameObject& root = *engine().FindAll("probeRoot").front();
    // The label says 17 while the wallet holds 0, so each answer below shows which of the two was
    // read.
    engine().CreateObject("energy", &root).AddBehaviour<Label>("17");
    engine().CreateObject("gold", &root).AddBehaviour<Label>("250");
    EXPECT_EQ(ErrorOf("expect energy text 17"), "");
    EXPECT_EQ(ErrorOf("expect energy text 0"), "\"probeRoot/energy\" text is \"17\", not \"0\"");
    EXPECT_EQ(ErrorOf("expect gold shown"), "");
    EXPECT_EQ(ErrorOf("expect gold hidden"), "\"probeRoot/gold\" is shown");
    EXPECT_EQ(ErrorOf("expect energy 0"), "");  // still the wallet
    // "17" is no check word, so the wallet is meant, and it takes just one number.
    EXPECT_EQ(ErrorOf("expect energy 17 more"),
              "expect energy: expected 1 argument (N), got 2 arguments");
    // The frame that follows lets the destruction take effect. After it the wallet checks must
    // report that the manager is gone rather than read a stale amount.
    engine().Destroy(*engine().FindAll(kGameManagerObject).front());
    EXPECT_EQ(ErrorOf("frames 1"), "");
    EXPECT_EQ(ErrorOf("expect gold 250"), "no game manager yet");
    EXPECT_EQ(ErrorOf("expect energy 0"), "no game manager yet");
}

TEST_F(ScriptRunnerTest, RunStopsAtTheFirstFailureAndNamesItsLine) {
    std::istringstream script(
        "# a comment\n"
        "\n"
        "  frames 2\r\n"
        "expect probeLabel text nope\n"
        "frames 100\n");
    // Taken before the run, because the start-up has already used some frames.
    const auto before = engine().time().frameCount();
    EXPECT_EQ(runner().Run(script, "probe.fds"), 1);
    EXPECT_EQ(err.str(),
              "probe.fds:4: \"probeRoot/probeLabel\" text is \"Hello  world \", not \"nope\"\n");
    EXPECT_EQ(engine().time().frameCount(), before + 2);

    std::istringstream fine("frames 1\nwait 0.5\n");
    EXPECT_EQ(runner().Run(fine, "fine.fds"), 0);
    // The script clock runs at 60 frames a second, so "wait 0.5" is 30 frames, after the 2 of the
    // first script and the 1 of this one.
    EXPECT_EQ(engine().time().frameCount(), before + 2 + 1 + 30);
    EXPECT_EQ(runner().RunFile(dir_.path() + "/missing.fds"), 1);
    EXPECT_NE(err.str().find("missing.fds: cannot open the script"), std::string::npos);
    // A folder is refused with the same words as a missing file.
    EXPECT_EQ(runner().RunFile(dir_.path()), 1);
    EXPECT_NE(err.str().find(dir_.path() + ": cannot open the script"), std::string::npos);
}

// What is no script at all ends at once with one line, instead of reading one endless line.
TEST_F(ScriptRunnerTest, AnOverlongLineEndsTheRun) {
    // The limit holds for comments too: "# " and 65536 letters make 65538 bytes.
    std::istringstream script("frames 1\n# " + std::string(ScriptRunner::kMaxLineBytes, 'x') +
                              "\nframes 1\n");
    EXPECT_EQ(runner().Run(script, "long.fds"), 1);
    EXPECT_EQ(err.str(), "long.fds:2: the line is longer than 65536 bytes\n");
    // `err` collects the messages of all runs, so it is emptied for the exact comparison below.
    err.str("");
    // A comment of exactly the limit is still a line; the last line needs no line end.
    std::istringstream limit("# " + std::string(ScriptRunner::kMaxLineBytes - 2, 'x') +
                             "\nframes 1");
    EXPECT_EQ(runner().Run(limit, "limit.fds"), 0) << err.str();
    // This device gives zero bytes without end and never a line end, so nothing but the limit can
    // stop the reading.
    EXPECT_EQ(runner().RunFile("/dev/zero"), 1);
    EXPECT_EQ(err.str(), "/dev/zero:1: the line is longer than 65536 bytes\n");
}

TEST_F(ScriptRunnerTest, MessagesShowControlCharactersOfTheScriptByTheirCode) {
    // Escape sequences that would set a terminal's title and clear its screen if the message
    // repeated them raw.
    std::istringstream script("tap \x1b]0;owned\x07\x1b[2J\n");
    EXPECT_EQ(runner().Run(script, "s\x1b.fds"), 1);
    // No escape byte may be left anywhere in the message. The script's name is treated like its
    // text, and each control character is written as \x and two hex digits.
    EXPECT_EQ(err.str().find('\x1b'), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("s\\x1b.fds:1: "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("\\x1b]0;owned\\x07\\x1b[2J"), std::string::npos) << err.str();
}

TEST_F(ScriptRunnerTest, TapPressesAndReleasesOnTheCentre) {
    EXPECT_EQ(ErrorOf("tap probeButton"), "");
    EXPECT_EQ(clicks, 1);
    // A tap takes two frames, one with the button going down and one with it coming up.
    ASSERT_EQ(samples.size(), 2U);
    EXPECT_TRUE(samples[0].down);
    EXPECT_TRUE(samples[1].up);
    EXPECT_FLOAT_EQ(samples[0].mouse.x, 200.0f);
    EXPECT_FLOAT_EQ(samples[0].mouse.y, 300.0f);

    // A hidden object is refused outright, and the click count stays where it was.
    engine().FindAll("probeButton").front()->SetActive(false);
    EXPECT_EQ(ErrorOf("tap probeButton"), "tap: \"probeButton\" is hidden");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptRunnerTest, DragMovesTheMouseAndTouchMovesFingerZero) {
    // 0.05 s are 3 frames, so each moves the pointer by a third of the way, 20 to the right and 10
    // in negative y. The second of them, samples[2], is at 200 + 40 = 240 and 300 - 20 = 280.
    EXPECT_EQ(ErrorOf("drag probeButton 60 -30 0.05"), "");
    // The press frame and three frames of movement, the last one releasing.
    ASSERT_EQ(samples.size(), 4U);
    EXPECT_TRUE(samples[0].down);
    EXPECT_FLOAT_EQ(samples[0].mouse.x, 200.0f);
    EXPECT_TRUE(samples[2].held);
    EXPECT_FLOAT_EQ(samples[2].mouse.x, 240.0f);
    EXPECT_FLOAT_EQ(samples[2].mouse.y, 280.0f);
    // The release comes in the same frame as the last step, at the full distance, and not in a
    // frame of its own.
    EXPECT_TRUE(samples[3].up);
    EXPECT_FLOAT_EQ(samples[3].mouse.x, 260.0f);
    EXPECT_FLOAT_EQ(samples[3].mouse.y, 270.0f);

    // Emptied so that the indices below count from the touch's first frame.
    samples.clear();
    EXPECT_EQ(ErrorOf("touch probeButton 0 90 0.05"), "");
    ASSERT_EQ(samples.size(), 4U);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                 TouchPhase::Ended};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(samples[i].touches.size(), 1U);
        const Touch& t = samples[i].touches[0];
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, phases[i]) << i;
        // 90 over 3 frames is 30 each: 300, 330, 360 and 390. The last frame still moves the
        // finger although its phase is Ended.
        EXPECT_FLOAT_EQ(t.position.y, 300.0f + 30.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(t.deltaPosition.y, i == 0 ? 0.0f : 30.0f);
    }
    EXPECT_FALSE(samples[3].held);
    // The ended touch is listed for one frame only; in the next there is none.
    runner().Execute("frames 1");
    EXPECT_TRUE(samples.back().touches.empty());
}

TEST_F(ScriptRunnerTest, KeyGoesDownInOneFrame) {
    // The command runs the frame in which the key goes down, so the second sample comes from the
    // "frames 1" after it.
    EXPECT_EQ(ErrorOf("key"), "");
    EXPECT_EQ(ErrorOf("frames 1"), "");
    ASSERT_EQ(samples.size(), 2U);
    EXPECT_TRUE(samples[0].key);
    EXPECT_FALSE(samples[1].key);
}

TEST_F(ScriptRunnerTest, AwaitRunsFramesUntilShownOrFails) {
    GameObject* card = hiddenCard;
    card->SetActive(false);
    // Shown again by a delayed action half a second from now.
    const ObjectRef ref = card->ref();
    runner().game()->framework().delayedActions().DelayLocalAction(
        [ref] {
            if (GameObject* o = ref.Get()) o->SetActive(true);
        },
        0.5);
    const auto start = engine().time().frameCount();
    EXPECT_EQ(ErrorOf("await p2/card shown 2"), "");
    const auto waited = engine().time().frameCount() - start;
    // Half a second is 30 frames. The two frames of play allow for when in a frame the action runs
    // and when the await looks.
    EXPECT_GE(waited, 30U);
    EXPECT_LE(waited, 32U);

    card->SetActive(false);
    const auto before = engine().time().frameCount();
    EXPECT_EQ(ErrorOf("await p2/card shown 0.25"),
              "\"p2/card\" not shown after 0.25 s (it is hidden)");
    // The time limit is counted in game frames, not in real time: 0.25 s at 60 a second are 15.
    EXPECT_EQ(engine().time().frameCount() - before, 15U);
    // The text in brackets tells why: the object is there but hidden, or, as here, nothing matches
    // the path and the candidates are listed.
    EXPECT_NE(ErrorOf("await p9/card shown 0.1").find("(no object \"p9/card\"; candidates: "),
              std::string::npos);
    EXPECT_NE(ErrorOf("await screen Nowhere 0.1").find("screen \"Nowhere\" not shown after 0.1 s"),
              std::string::npos);
}

TEST_F(ScriptRunnerTest, DumpWritesTheStateAsOneJsonLine) {
    // 1.2f turned into a double is 1.2000000477. The dump has to write the short form, or the
    // comparison with 1.2 below fails.
    engine().FindAll("probeLabel").front()->transform.localScale = {1.2f, 1.2f, 1.0f};
    EXPECT_EQ(ErrorOf("dump"), "");
    const std::string line = out.str();
    ASSERT_FALSE(line.empty());
    // The first line end is also the last character, so the whole state is on one line.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    const auto state = nlohmann::json::parse(line);
    EXPECT_EQ(state["screen"], runner().game()->framework().screenFlow().currentScreenName());
    EXPECT_EQ(state["mode"], "none");
    // No fight has been set up, so there is no second player and the mode is "none".
    EXPECT_TRUE(state["player2"].is_null());
    EXPECT_GT(state["time"]["real"].get<double>(), 0.0);
    EXPECT_EQ(state["time"]["scale"], 1);
    // Without this flag the loop would pass just as well if the label were not in the dump at all.
    bool sawLabel = false;
    for (const auto& o : state["objects"]) {
        if (o["path"] == "probeRoot/probeLabel") {
            sawLabel = true;
            EXPECT_EQ(o["text"], "Hello  world ");
            EXPECT_EQ(o["scale"], nlohmann::json::array({1.2, 1.2, 1}));  // as written
            EXPECT_EQ(o["shown"], true);
        }
        if (o["path"] == "probeRoot/probeSlider") {
            EXPECT_DOUBLE_EQ(o["value"].get<double>(), 0.25);
        }
        if (o["path"] == "probeRoot/probeButton") {
            EXPECT_EQ(o["interactable"], true);
            // The JSON library compares numbers by value, so 200 matches whether the dump holds a
            // whole number or a fraction.
            EXPECT_EQ(o["position"], nlohmann::json::array({200, 300, 0}));
            EXPECT_EQ(o["scale"], nlohmann::json::array({1, 1, 1}));
        }
    }
    EXPECT_TRUE(sawLabel);

    const std::string file = dir_.path() + "/state.json";
    // With a file given the state goes there. A folder that doesn't exist is reported as an error,
    // not created.
    EXPECT_EQ(ErrorOf("dump " + file), "");
    std::ifstream in(file);
    EXPECT_EQ(nlohmann::json::parse(in)["screen"], state["screen"]);
    EXPECT_NE(ErrorOf("dump " + dir_.path() + "/no/such/dir/state.json").find("dump: cannot write"),
              std::string::npos);
}

TEST_F(ScriptRunnerTest, AwaitHiddenRunsFramesUntilNothingByThePathIsShown) {
    GameObject* card = hiddenCard;
    const ObjectRef ref = card->ref();
    // Hides the card under p2 after 30 frames, in the middle of the first await below.
    runner().game()->framework().delayedActions().DelayLocalAction(
        [ref] {
            if (GameObject* o = ref.Get()) o->SetActive(false);
        },
        0.5);
    // Both cards are shown: the one that stays shown keeps "card" from being hidden.
    EXPECT_EQ(ErrorOf("await card hidden 1"), "\"card\" still shown after 1 s");
    EXPECT_EQ(ErrorOf("await p2/card hidden 1"), "");  // already hidden by now
    // Destroyed while awaited counts as hidden.
    engine().Destroy(*engine().FindAll("p1/card").front(), 0.2);
    EXPECT_EQ(ErrorOf("await p1/card hidden 1"), "");
    // A limit of 0 passes if the condition already holds. One card is destroyed and the other
    // hidden, so nothing named "card" is shown.
    EXPECT_EQ(ErrorOf("await card hidden 0"), "");
    EXPECT_EQ(ErrorOf("await nobody hidden 0"), "");  // gone is hidden
}

TEST_F(ScriptRunnerTest, PreferencesSoundsAndAddressesCanBeExpected) {
    PreferenceStore& preferences = runner().game()->preferences();
    // The value has a space in it to show that the whole rest of the line is compared: "0.5" alone
    // must not match "0.5 loud". The number 3 is compared by its text.
    preferences.SetString("musicVolume", "0.5 loud");
    preferences.SetInt("played", 3);
    const struct {
        const char* line;
        const char* message;  // "" when it holds
    } cases[] = {
        {"expect pref musicVolume 0.5 loud", ""},
        {"expect pref played 3", ""},
        {"expect pref missing absent", ""},
        {"expect pref musicVolume 0.5", "preference \"musicVolume\" is \"0.5 loud\", not \"0.5\""},
        {"expect pref played absent", "preference \"played\" is set"},
        {"expect pref missing 1", "preference \"missing\" is not set"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.line), c.message) << c.line;

    Framework& framework = runner().game()->framework();
    // Played by the test between two commands. It counts towards the last command until another
    // one runs frames.
    framework.audio().PlaySound("select");
    EXPECT_EQ(ErrorOf("expect sound select"), "");  // nothing ran since the last command
    // This command opens a new window, in which no sound is played, so the same expectation now
    // fails.
    EXPECT_EQ(ErrorOf("frames 1"), "");
    EXPECT_EQ(ErrorOf("expect sound select"),
              "sound \"select\" was not played by the last command (no sound was)");
    GameObject& button = *engine().FindAll("probeButton").front();
    // Added beside the action that counts clicks. The list in the message below also has a "tap",
    // which this listener doesn't play, and it is in the order of playing.
    button.GetBehaviour<Button>()->AddListener([&framework] {
        framework.audio().PlaySound("cancel");
        framework.audio().PlaySound("select");
    });
    EXPECT_EQ(ErrorOf("tap probeButton"), "");
    EXPECT_EQ(ErrorOf("expect sound select"), "");
    EXPECT_EQ(ErrorOf("expect sound cancel"), "");  // expects keep the window open
    EXPECT_EQ(ErrorOf("expect sound hit"),
              "sound \"hit\" was not played by the last command (\"tap\", \"cancel\", "
              "\"select\" were)");

    EXPECT_EQ(ErrorOf("expect url https://example.org/rate"),
              "address \"https://example.org/rate\" was not opened (none was)");
    ASSERT_TRUE(framework.services().urlOpener->Open("https://example.org/rate"));
    EXPECT_EQ(ErrorOf("expect url https://example.org/rate"), "");
    // The start of an opened address is not enough; it has to match as a whole, and the message
    // lists what was opened.
    EXPECT_NE(
        ErrorOf("expect url https://example.org").find("opened: \"https://example.org/rate\""),
        std::string::npos);

    EXPECT_EQ(ErrorOf("dump"), "");
    const auto state = nlohmann::json::parse(out.str());
    EXPECT_EQ(state["preferences"]["musicVolume"], "0.5 loud");
    // The dump keeps the kind of a preference: this one is a number, the volume a text.
    EXPECT_EQ(state["preferences"]["played"], 3);
    EXPECT_EQ(state["urls"], nlohmann::json::array({"https://example.org/rate"}));
    const auto& sounds = state["sounds"];
    // Checked before the indices below are taken from the size. The newest sound is last, so the
    // final two are those of the listener.
    ASSERT_GE(sounds.size(), 3U);
    EXPECT_EQ(sounds[sounds.size() - 1], "select");
    EXPECT_EQ(sounds[sounds.size() - 2], "cancel");
    EXPECT_TRUE(state["music"].is_array());
}

TEST_F(ScriptRunnerTest, DumpToAFullDiskFailsTheRunWithOneLine) {
    // On /dev/full the opening succeeds and each write fails for lack of space, so the error shows
    // up only when the data is really written out.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    std::istringstream script("frames 1\ndump /dev/full\nframes 1\n");
    EXPECT_EQ(runner().Run(script, "full.fds"), 1);
    EXPECT_EQ(err.str(), "full.fds:2: dump: cannot write \"/dev/full\": No space left on device\n");

    // The same for the output itself: the game run with its output on a full disk.
    test::TempDir data;
    // The order of the redirections matters: the errors are first sent to the pipe, and only then
    // is the output sent to the full device. The other way round, both would end up on the device
    // and there would be nothing to read.
    const std::string command = std::string("echo dump | '") + FD_EXE +
                                "' play --headless --data-dir '" + data.path() +
                                "' --script - 2>&1 >/dev/full";
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buffer[4096];
    // Read to the end before pclose, which waits for the process; a process blocked on a full pipe
    // would never end.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
        output.append(buffer, n);
    const int status = ::pclose(p);
    // WIFEXITED tells a regular end from one by a signal. The status is that of the last command
    // in the pipe, which is the game.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    // A fresh start logs nothing of its own: the game fills every screen role.
    EXPECT_EQ(output, "stdin:1: dump: cannot write to the output: No space left on device\n");
}

TEST_F(ScriptRunnerTest, ScreenshotDrawsTheNextFrameIntoAPng) {
    // The folder "shots" does not exist yet; the command has to create it.
    const std::string file = dir_.path() + "/shots/first.png";
    const auto before = engine().time().frameCount();
    EXPECT_EQ(ErrorOf("screenshot " + file), "");
    EXPECT_EQ(engine().time().frameCount(), before + 1);
    // A renderer is there just for the picture and is taken off again, so the frames after it are
    // not drawn.
    EXPECT_EQ(engine().renderer(), nullptr);
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    // The first byte of a PNG is not a letter; the three after it spell the name.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // A folder that cannot be made: a plain file stands in the way.
    EXPECT_NE(ErrorOf("screenshot " + file + "/x.png").find("screenshot: "), std::string::npos);
}

TEST_F(ScriptRunnerTest, DrawingEveryFrameKeepsTheOldScreenForTheCrossFade) {
    // The same screen change twice, caught 0.1 s in: only drawn frames keep a picture of the old
    // screen, so with every frame drawn the screenshot holds the main menu fading out over the
    // card collection, and without, the card collection coming up out of black.
    const std::string shots = dir_.path() + "/shots/";
    // Pictures are loaded by their number, in the order in which the "shot" lines below were run.
    auto picture = [&](const std::string& name) {
        return LoadFrontEnd().LoadImage(shots + name + ".png")->rgba();
    };
    // The mean difference of two pictures' colour bytes.
    auto apart = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        // {10, 20} against {13, 19} gives (3 + 1) / 2 = 2. Bytes beyond the shorter picture are
        // not compared, and the max keeps an empty one from dividing by zero.
        double sum = 0.0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        }
        return sum / static_cast<double>(std::max<std::size_t>(a.size(), 1));
    };
    // Each run plays a fresh game on a data directory of its own up to the main menu, and
    // takes the pictures its lines ask for ("shot": the next numbered screenshot).
    int shot = 0;
    // The lines are taken by value, because the way to the main menu is put in front of them.
    auto play = [&](const std::string& data, std::vector<std::string> lines) {
        GameOptions options;
        options.dataDirectory = dir_.path() + "/" + data;
        // Every run needs a directory of its own, or the second would start from the saves of the
        // first.
        std::filesystem::create_directory(options.dataDirectory);
        ScriptRunner run(options, out, err);
        lines.insert(lines.begin(), {"await PlayButton shown", "tap PlayButton", "await day1 shown",
                                     "tap day1", "await StoryModeButton shown", "wait 1.5"});
        for (const std::string& line : lines) {
            // The counter lives outside the lambda and runs on over both games: 0, 1 and 2 come
            // from the first, 3 from the second.
            const std::string text =
                line == "shot" ? "screenshot " + shots + std::to_string(shot++) + ".png" : line;
            try {
                run.Execute(text);
            } catch (const ScriptError& e) {
                ADD_FAILURE() << text << ": " << e.what();
                // The remaining lines build on this one, so going on would only add failures that
                // follow from it.
                return;
            }
        }
        EXPECT_EQ(run.game()->engine().renderer(), nullptr);
    };
    // Pictures 0 to 2: the menu, the change 0.1 s in with every frame drawn, and the card
    // collection once it has settled.
    play("drawn", {"shot", "drawing on", "tap StoryModeButton", "wait 0.1", "shot", "drawing off",
                   "await screen CharacterPool", "wait 1", "shot"});
    // Picture 3 is taken at the same moment as picture 1, but the screenshot's own frame is the
    // only one drawn.
    play("undrawn", {"tap StoryModeButton", "wait 0.1", "shot"});
    const auto menu = picture("0"), faded = picture("1"), cards = picture("2"),
               black = picture("3");
    ASSERT_EQ(menu.size(), faded.size());
    // The mixed picture must differ from the menu, the cards and the black fade by more than one
    // colour step on average. Otherwise it could be any of them, and the comparison below would
    // prove nothing.
    EXPECT_GT(apart(faded, menu), 1.0);
    EXPECT_GT(apart(faded, cards), 1.0);
    EXPECT_GT(apart(faded, black), 1.0);
    // The menu shows through the one that kept it, not through the black one.
    EXPECT_LT(apart(faded, menu), apart(black, menu));
    EXPECT_NE(ErrorOf("drawing sometimes").find("drawing: expected on or off"), std::string::npos);
    EXPECT_NE(ErrorOf("drawing").find("drawing: expected 1 argument (on or off)"),
              std::string::npos);
}

TEST_F(ScriptRunnerTest, RestartStartsAFreshGameAndKeepsTheClockOffset) {
    EXPECT_EQ(ErrorOf("clock 25.5"), "");
    // A mark on the old game: a fresh one has it true, so finding it true after the restart shows
    // that the object is new.
    runner().game()->framework().once = false;
    EXPECT_EQ(ErrorOf("restart"), "");
    EXPECT_TRUE(runner().game()->framework().once);
    EXPECT_DOUBLE_EQ(runner().game()->localClock().offsetHours(), 25.5);
    EXPECT_TRUE(engine().FindAll("probeLabel").empty());
    // The restart runs no frame by itself; a script has to ask for the start-up frames.
    EXPECT_EQ(engine().time().frameCount(), 0U);
    // Each clock command adds to the offset, also to the one carried over: 25.5 - 0.5 + 1 = 26.
    EXPECT_EQ(ErrorOf("clock -0.5"), "");
    EXPECT_EQ(ErrorOf("clock +1"), "");
    EXPECT_DOUBLE_EQ(runner().game()->localClock().offsetHours(), 26.0);
}

TEST_F(ScriptRunnerTest, RestartKeepsTheSaves) {
    // Belongs to the game before the restart and must not be used after it, which is why the
    // instance is asked for again below.
    GameManager* manager = GameManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    manager->SetGold(1234);
    manager->SetEnergy(7);
    manager->SaveData();
    manager->SetGold(99);  // not saved: lost with the process
    // Shows that 99 really was the live amount, so that 1234 afterwards can only come from the
    // save.
    EXPECT_EQ(ErrorOf("expect gold 99"), "");
    EXPECT_EQ(ErrorOf("restart"), "");
    // The manager and its saved amounts are expected only after the new game's first frames.
    EXPECT_EQ(ErrorOf("frames 2"), "");
    ASSERT_NE(GameManager::GetInstance(), nullptr);
    EXPECT_EQ(ErrorOf("expect gold 1234"), "");
    EXPECT_EQ(ErrorOf("expect energy 7"), "");
}

TEST_F(ScriptRunnerTest, AfterTheGameQuitsOnlyRestartRuns) {
    GameObject& exit = engine().CreateObject("probeExit");
    // Well away from probeButton, whose action would otherwise compete for the tap.
    exit.transform.position = {700.0f, 700.0f, 0.0f};
    exit.transform.size = {100.0f, 100.0f};
    exit.AddBehaviour<Button>([this] { engine().RequestQuit(); });
    // The game quits within this command, which still counts as done; the refusal begins with the
    // next one.
    EXPECT_EQ(ErrorOf("tap probeExit"), "");
    EXPECT_TRUE(runner().game()->quit());
    EXPECT_EQ(ErrorOf("frames 1"), "the game has quit (only restart can follow)");
    EXPECT_EQ(ErrorOf("restart"), "");
    EXPECT_FALSE(runner().game()->quit());
    EXPECT_EQ(ErrorOf("frames 1"), "");
}

// The list at the top of ScriptRunner.h and the README's list of commands name exactly the
// forms of the command table, in its order.
TEST(ScriptRunnerHelp, TheHeaderAndTheReadmeListTheCommandTable) {
    const std::vector<std::string> forms = ScriptRunner::CommandForms();
    // A file that can't be opened gives an empty text, so the comparisons below fail rather than
    // pass.
    const auto read = [](const char* file) {
        std::ifstream in(std::string(FD_SOURCE_DIR) + "/" + file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };

    // Header: "//   FORM   what it does", a form on each line that starts one.
    std::vector<std::string> header;
    std::istringstream lines(read("app/ScriptRunner.h"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("// PATH is", 0) == 0) break;
        // A form begins right after "//" and three blanks. A blank at index 5 marks a line that
        // continues the description above it, and the test of the size comes first so that index 5
        // exists.
        if (line.size() < 6 || line.rfind("//   ", 0) != 0 || line[5] == ' ') continue;
        const std::string rest = line.substr(5);
        // Two blanks end the form: "wait S   what it does" gives "wait S". A form alone on its
        // line has none and is taken whole.
        header.push_back(rest.substr(0, rest.find("  ")));
    }
    EXPECT_EQ(header, forms);

    // README: "Commands: `frames N`, `wait S`, ..., and `# comments`."
    const std::string readme = read("README.md");
    const std::size_t begin = readme.find("Commands: ");
    const std::size_t end = readme.find("and `# comments`", begin);
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::vector<std::string> listed;
    // `i` is at an opening backtick and is moved to the closing one, from where the next search
    // starts. `end` lies before the entry for comments, which is no command and so is left out;
    // when no backtick is left, npos ends the loop as well.
    for (std::size_t i = readme.find('`', begin); i < end; i = readme.find('`', i + 1)) {
        const std::size_t close = readme.find('`', i + 1);
        listed.push_back(readme.substr(i + 1, close - i - 1));
        i = close;
    }
    EXPECT_EQ(listed, forms);
}

}  // namespace
}  // namespace fd
