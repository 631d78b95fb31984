// The motion of the screens, played through the game with every frame drawn (as a window
// draws them), on the manual clock of a script: a screen change cross-fades from the old
// screen's picture, and the daily reward's energy counts up on screen while the wallet and
// its label hold the new figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "AssetLocator.h"
#include "Game.h"
#include "ScriptRunner.h"
#include "frontend/SoftwareRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "support/ForwardingRenderer.h"
#include "support/TempDir.h"

namespace fd {
namespace {

// Draws through the software renderer and notes every text it was asked to draw.
class NotingRenderer final : public test::ForwardingRenderer {
  public:
    using ForwardingRenderer::ForwardingRenderer;
    void BeginFrame(Color c) override {
        texts.clear();
        ForwardingRenderer::BeginFrame(c);
    }
    void DrawText(std::string_view text, const Rect& box, float size, Color c, TextAlign align,
                  FontStyle font) override {
        texts.emplace_back(text);
        ForwardingRenderer::DrawText(text, box, size, c, align, font);
    }

    std::vector<std::string> texts;
};

// The share of pixels that differ by more than a little in some channel.
double Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t differ = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int{a[i + c]} - int{b[i + c]}) > 8) {
                ++differ;
                break;
            }
        }
    }
    return static_cast<double>(differ) / static_cast<double>(a.size() / 4);
}

class MotionTest : public ::testing::Test {
  protected:
    MotionTest() {
        Log::SetEcho(false);
        options.dataDirectory = dir.path() + "/data";
        std::filesystem::create_directories(options.dataDirectory);
        options.seed = 1;
    }
    ~MotionTest() override { Log::SetEcho(true); }
    void Play(ScriptRunner& runner, std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            try {
                runner.Execute(line);
            } catch (const ScriptError& e) {
                FAIL() << line << ": " << e.what();
            }
        }
    }
    bool Drew(const std::string& text) const {
        return std::find(noting.texts.begin(), noting.texts.end(), text) != noting.texts.end();
    }

    test::TempDir dir;
    GameOptions options;
    std::ostringstream out, err;
    SoftwareRenderer picture{{.assets = Assets().root() / "assets"}};
    NotingRenderer noting{picture};
    ScriptRunner::Hooks hooks{.started = [this](Game& g) { g.engine().SetRenderer(&noting); },
                              .afterFrame = {}};
};

TEST_F(MotionTest, TheDailyRewardCountsUpOnScreenAndTheNextScreenCrossFadesIn) {
    ScriptRunner runner(options, out, err, hooks);
    Play(runner, {"await screen MainMenuScreen", "await PlayButton shown", "tap PlayButton",
                  "await day1 shown", "wait 0.3", "expect energy text 0", "tap day1"});
    // Half-way through the count (the bolts land at 0.6 s, the count takes 0.4 s).
    Play(runner, {"wait 0.75", "expect energy text 3", "expect energy 3"});
    EXPECT_TRUE(Drew("+3 energy"));
    EXPECT_FALSE(Drew("3"));
    EXPECT_TRUE(Drew("1") || Drew("2"));
    Play(runner, {"wait 1"});
    EXPECT_TRUE(Drew("3"));
    const std::vector<std::uint8_t> before = picture.ReadPixels();
    Play(runner, {"tap StoryModeButton", "await screen CharacterPool"});
    Play(runner, {"wait 0.12"});
    const std::vector<std::uint8_t> mid = picture.ReadPixels();
    Play(runner, {"wait 0.5"});
    const std::vector<std::uint8_t> after = picture.ReadPixels();
    EXPECT_GT(Differing(mid, before), 0.2);
    EXPECT_GT(Differing(mid, after), 0.2);
    EXPECT_GT(Differing(before, after), 0.2);
}

}  // namespace
}  // namespace fd
