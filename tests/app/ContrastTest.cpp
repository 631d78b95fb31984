// Every text the screens show stands out from what is behind it by a contrast ratio of at
// least 4.5 : 1 (the WCAG AA level for text), measured on the rendered screens.
//
// The test plays tests/scripts/screens.fds headless and, where the script takes a screenshot,
// draws that frame with every text left out, recording each text's words, box, size and colour
// instead. Behind each text it then takes the pixels of the box its words fill and works out
// the contrast of the text's colour (blended by its alpha) against each of them; the text
// passes when 90 % of them reach kMinContrast (room for a stray line of art under a word).
// Texts still fading in or out (alpha below 1) are left out: they are on their way to be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AssetLocator.h"
#include "ScriptRunner.h"
#include "frontend/SoftwareRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/ForwardingRenderer.h"
#include "support/TempDir.h"

namespace fd {
namespace {

constexpr double kMinContrast = 4.5;
constexpr double kShareThatMustPass = 0.9;

// Draws everything but text, which it records.
class TextlessRenderer final : public test::ForwardingRenderer {
  public:
    struct Text {
        std::string text;
        Rect box;
        float size;
        Color color;
        TextAlign align;
        FontStyle font;
    };
    explicit TextlessRenderer(SoftwareRenderer& r) : ForwardingRenderer(r) {}
    void BeginFrame(Color c) override {
        texts.clear();
        ForwardingRenderer::BeginFrame(c);
    }
    void DrawText(std::string_view text, const Rect& box, float size, Color c, TextAlign align,
                  FontStyle font) override {
        texts.push_back({std::string(text), box, size, c, align, font});
    }
    // Every frame it draws is measured whole, never laid over by an old one.
    bool KeepFrame() override { return false; }

    std::vector<Text> texts;
};

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
double Luminance(double r, double g, double b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Finding {
    std::string where;
    double contrast;
};

// The contrast of each text over the background in `pixels` (an output of width x height
// showing the canvas), as the share-th lowest of the pixels under its words.
std::vector<Finding> Measure(const std::vector<TextlessRenderer::Text>& texts,
                             const std::vector<std::uint8_t>& pixels, int width, int height,
                             Renderer& measure, const std::string& screen) {
    std::vector<Finding> out;
    const double sx = width / static_cast<double>(kCanvasWidth);
    const double sy = height / static_cast<double>(kCanvasHeight);
    for (const auto& t : texts) {
        if (t.text.empty() || t.color.a < 0.99f) continue;
        const float w = std::min(measure.TextWidth(t.text, t.size, t.font), t.box.width);
        const float x0 = t.align == TextAlign::Left    ? t.box.x
                         : t.align == TextAlign::Right ? t.box.x + t.box.width - w
                                                       : t.box.x + (t.box.width - w) * 0.5f;
        const float cy = t.box.y + t.box.height * 0.5f;
        const int px0 = std::max(0, static_cast<int>(x0 * sx));
        const int px1 = std::min(width, static_cast<int>((x0 + w) * sx));
        const int py0 = std::max(0, static_cast<int>((cy - t.size * 0.35f) * sy));
        const int py1 = std::min(height, static_cast<int>((cy + t.size * 0.35f) * sy));
        std::vector<double> ratios;
        for (int y = py0; y < py1; ++y) {
            for (int x = px0; x < px1; ++x) {
                const std::uint8_t* p =
                    &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)) *
                            4U];
                const double br = p[0] / 255.0, bg = p[1] / 255.0, bb = p[2] / 255.0;
                const double a = t.color.a;
                const double fr = t.color.r * a + br * (1 - a);
                const double fg = t.color.g * a + bg * (1 - a);
                const double fb = t.color.b * a + bb * (1 - a);
                ratios.push_back(Contrast(Luminance(fr, fg, fb), Luminance(br, bg, bb)));
            }
        }
        if (ratios.empty()) continue;
        std::sort(ratios.begin(), ratios.end());
        const auto at = static_cast<std::size_t>((1.0 - kShareThatMustPass) *
                                                 static_cast<double>(ratios.size()));
        out.push_back({screen + ": \"" + t.text + "\"", ratios[std::min(at, ratios.size() - 1)]});
    }
    return out;
}

TEST(ContrastTest, EveryShownTextStandsOutFromWhatIsBehindIt) {
    Log::SetEcho(false);
    test::TempDir dir;
    GameOptions options;
    options.dataDirectory = dir.path() + "/data";
    std::filesystem::create_directories(options.dataDirectory);
    options.seed = 1;
    std::ostringstream out, err;
    ScriptRunner runner(options, out, err);
    SoftwareRenderer picture({.assets = Assets().root() / "assets"});
    TextlessRenderer textless(picture);
    std::ifstream in(std::string(FD_SOURCE_DIR) + "/tests/scripts/screens.fds");
    ASSERT_TRUE(in);
    std::vector<Finding> findings;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("screenshot ", 0) == 0) {
            // The frame the screenshot would have drawn, drawn without its texts.
            Engine& engine = runner.game()->engine();
            Renderer* shown = engine.renderer();
            engine.SetRenderer(&textless);
            runner.Execute("frames 1");
            engine.SetRenderer(shown);
            const std::string screen = line.substr(line.rfind('/') + 1);
            for (const Finding& f : Measure(textless.texts, picture.ReadPixels(), picture.width(),
                                            picture.height(), picture, screen))
                findings.push_back(f);
            continue;
        }
        try {
            runner.Execute(line);
        } catch (const ScriptError& e) {
            FAIL() << "screens.fds:" << number << ": " << e.what();
        }
    }
    ASSERT_GT(findings.size(), 50u) << "the screens show hardly any text";
    for (const Finding& f : findings) {
        EXPECT_GE(f.contrast, kMinContrast) << f.where;
    }
    Log::SetEcho(true);
}

}  // namespace
}  // namespace fd
