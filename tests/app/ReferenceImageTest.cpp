// Plays tests/scripts/screens.fds headless (seed 1, fresh data directory), which takes a
// screenshot of every screen, and compares each screenshot with the README's picture of the
// same name in docs/screenshots/. A broken layout, a missing label or a blank frame fails here.
//
// A pixel differs when one of its channels is off by more than kChannelTolerance; an image
// fails when more than kMaxDifferingShare of its pixels differ (room for small changes in how
// text is smoothed). On failure the screenshot and a diff image (differing pixels red, the rest
// a dim copy of the reference) are kept in reference-diffs/ under the test's working folder.
// scripts/screenshots draws the pictures anew after a deliberate change.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AssetLocator.h"
#include "ScriptRunner.h"
#include "cards/WrappedLabel.h"
#include "frontend/FrameRecorder.h"
#include "frontend/SoftwareRenderer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "support/TempDir.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

constexpr int kChannelTolerance = 8;
constexpr double kMaxDifferingShare = 0.005;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The PNG as 8-bit RGBA in memory order, or null with the reason in `error`.
SurfacePtr LoadRgba(const fs::path& path, std::string& error) {
    SurfacePtr loaded(IMG_Load(path.string().c_str()));
    if (!loaded) {
        error = "cannot read " + path.string() + ": " + IMG_GetError();
        return nullptr;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) error = "cannot convert " + path.string() + ": " + SDL_GetError();
    return rgba;
}

const std::uint8_t* PixelOf(const SDL_Surface& s, int x, int y) {
    return static_cast<const std::uint8_t*>(s.pixels) +
           static_cast<std::size_t>(y) * static_cast<std::size_t>(s.pitch) +
           static_cast<std::size_t>(x) * 4;
}

std::string Rgb(const std::uint8_t* p) {
    std::ostringstream s;
    s << "(" << int{p[0]} << ", " << int{p[1]} << ", " << int{p[2]} << ")";
    return s.str();
}

struct Comparison {
    long long differing = 0;
    long long pixels = 0;
    int worstDelta = 0;
    int worstX = 0;
    int worstY = 0;
    SurfacePtr diff;
};

// Both surfaces are RGBA32 of the same size.
Comparison Compare(const SDL_Surface& reference, const SDL_Surface& actual) {
    Comparison c;
    c.pixels = static_cast<long long>(reference.w) * reference.h;
    c.diff.reset(
        SDL_CreateRGBSurfaceWithFormat(0, reference.w, reference.h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < reference.h; ++y) {
        for (int x = 0; x < reference.w; ++x) {
            const std::uint8_t* r = PixelOf(reference, x, y);
            const std::uint8_t* a = PixelOf(actual, x, y);
            int delta = 0;
            for (int ch = 0; ch < 4; ++ch) delta = std::max(delta, std::abs(int{r[ch]} - a[ch]));
            if (delta > c.worstDelta) {
                c.worstDelta = delta;
                c.worstX = x;
                c.worstY = y;
            }
            const bool differs = delta > kChannelTolerance;
            if (differs) ++c.differing;
            if (c.diff) {
                auto* d = const_cast<std::uint8_t*>(PixelOf(*c.diff, x, y));
                if (differs) {
                    d[0] = 255;
                    d[1] = 0;
                    d[2] = 0;
                } else {
                    for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<std::uint8_t>(r[ch] / 3);
                }
                d[3] = 255;
            }
        }
    }
    return c;
}

fs::path ReferenceDir() {
    return fs::path(FD_SOURCE_DIR) / "docs" / "screenshots";
}

class ReferenceImageTest : public ::testing::Test {
  protected:
    ReferenceImageTest() { Log::SetEcho(false); }
    ~ReferenceImageTest() override { Log::SetEcho(true); }

    // Plays tests/scripts/screens.fds with every screenshot written under shots() instead of
    // ./shots, calling `atScreenshot` with the file's name after each one.
    void PlayScreens(const std::function<void(Game&, const std::string&)>& atScreenshot = {}) {
        const fs::path data = fs::path(dir_.path()) / "data";
        fs::create_directories(data);
        GameOptions options;
        options.dataDirectory = data.string();
        options.seed = 1;
        std::ostringstream out;
        std::ostringstream err;
        ScriptRunner runner(options, out, err);
        std::ifstream in(fs::path(FD_SOURCE_DIR) / "tests" / "scripts" / "screens.fds");
        ASSERT_TRUE(in) << "cannot read tests/scripts/screens.fds";
        const std::string command = "screenshot shots/";
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            std::string shot;
            if (line.rfind(command, 0) == 0) {
                shot = line.substr(command.size());
                line = "screenshot " + (shots() / shot).string();
            }
            try {
                runner.Execute(line);
            } catch (const ScriptError& e) {
                FAIL() << "screens.fds:" << number << ": " << e.what();
            }
            if (!shot.empty() && atScreenshot) atScreenshot(*runner.game(), shot);
        }
    }
    fs::path shots() const { return fs::path(dir_.path()) / "shots"; }

    test::TempDir dir_;
};

TEST_F(ReferenceImageTest, EveryScreenMatchesItsReference) {
    std::vector<std::string> names;
    PlayScreens([&names](Game&, const std::string& shot) { names.push_back(shot); });
    if (HasFatalFailure()) return;
    ASSERT_FALSE(names.empty()) << "the screens script takes no screenshot";
    const fs::path shots = this->shots();

    const fs::path kept = fs::absolute("reference-diffs");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path reference = ReferenceDir() / name;
        std::string error;
        const SurfacePtr expected = LoadRgba(reference, error);
        ASSERT_TRUE(expected) << error << " (scripts/screenshots draws it)";
        const SurfacePtr actual = LoadRgba(shots / name, error);
        ASSERT_TRUE(actual) << error;
        ASSERT_EQ(actual->w, expected->w);
        ASSERT_EQ(actual->h, expected->h);

        const Comparison c = Compare(*expected, *actual);
        const auto allowed =
            static_cast<long long>(static_cast<double>(c.pixels) * kMaxDifferingShare);
        if (c.differing <= allowed) continue;
        std::error_code ec;
        fs::create_directories(kept, ec);
        const fs::path diffPath = kept / (reference.stem().string() + ".diff.png");
        fs::copy_file(shots / name, kept / name, fs::copy_options::overwrite_existing, ec);
        if (c.diff) IMG_SavePNG(c.diff.get(), diffPath.string().c_str());
        ADD_FAILURE() << c.differing << " of " << c.pixels << " pixels differ by more than "
                      << kChannelTolerance << " (at most " << allowed << " may); the worst, by "
                      << c.worstDelta << ", is at (" << c.worstX << ", " << c.worstY
                      << "): reference " << Rgb(PixelOf(*expected, c.worstX, c.worstY)) << ", now "
                      << Rgb(PixelOf(*actual, c.worstX, c.worstY)) << ".\n"
                      << "Screenshot: " << (kept / name).string() << "\nDiff: " << diffPath.string()
                      << "\nAfter a deliberate change run scripts/screenshots.";
    }
}

// Hands every drawing call to several renderers in turn; text is measured by the first.
class EveryRenderer final : public Renderer {
  public:
    explicit EveryRenderer(std::vector<Renderer*> renderers) : renderers_(std::move(renderers)) {}
    void BeginFrame(Color clear) override {
        for (Renderer* r : renderers_) r->BeginFrame(clear);
    }
    void FillRect(const Rect& rect, Color c) override {
        for (Renderer* r : renderers_) r->FillRect(rect, c);
    }
    void StrokeRect(const Rect& rect, Color c, float thickness) override {
        for (Renderer* r : renderers_) r->StrokeRect(rect, c, thickness);
    }
    void DrawTexture(const Texture& t, const Rect& rect, Color tint,
                     const Matrix4x4& transform) override {
        for (Renderer* r : renderers_) r->DrawTexture(t, rect, tint, transform);
    }
    void DrawText(std::string_view text, const Rect& box, float pixelSize, Color c, TextAlign align,
                  FontStyle font) override {
        for (Renderer* r : renderers_) r->DrawText(text, box, pixelSize, c, align, font);
    }
    float TextWidth(std::string_view text, float pixelSize, FontStyle font) override {
        return renderers_.front()->TextWidth(text, pixelSize, font);
    }
    void EndFrame() override {
        for (Renderer* r : renderers_) r->EndFrame();
    }

  private:
    std::vector<Renderer*> renderers_;
};

// The canvas' baseline and wider inner loops, with their shortcuts, draw every screen to the
// same bytes as its plain arithmetic, with the caller alone and with 3 and 8 workers, at the
// canvas' own size and at an odd one, one frame after each of the script's screenshots.
TEST_F(ReferenceImageTest, EveryBuildOfTheCanvasDrawsEveryScreenAlike) {
    // Per size: plain, then baseline and widest with each count of workers.
    std::vector<std::unique_ptr<SoftwareRenderer>> renderers;
    constexpr int kWorkers[] = {1, 3, 8};
    constexpr std::size_t kBuilds = 1 + 2 * std::size(kWorkers);
    for (auto [width, height] : {std::pair{1080, 1920}, std::pair{541, 963}}) {
        SoftwareRenderer::Options o;
        o.assets = Assets().root() / "assets";
        o.width = width;
        o.height = height;
        o.instructions = Canvas::Instructions::Plain;
        renderers.push_back(std::make_unique<SoftwareRenderer>(o));
        for (int workers : kWorkers) {
            for (Canvas::Instructions instructions :
                 {Canvas::Instructions::Baseline, Canvas::Instructions::Widest}) {
                o.instructions = instructions;
                o.workers = workers;
                renderers.push_back(std::make_unique<SoftwareRenderer>(o));
            }
        }
    }
    std::vector<Renderer*> all;
    for (const auto& r : renderers) all.push_back(r.get());
    EveryRenderer every(all);
    int compared = 0;
    PlayScreens([&](Game& game, const std::string& shot) {
        Renderer* shown = game.engine().renderer();
        game.engine().SetRenderer(&every);
        game.Frame();
        game.engine().SetRenderer(shown);
        for (std::size_t i = 0; i < renderers.size(); i += kBuilds) {
            const std::vector<std::uint8_t> plain = renderers[i]->ReadPixels();
            for (std::size_t j = i + 1; j < i + kBuilds; ++j) {
                const std::vector<std::uint8_t> b = renderers[j]->ReadPixels();
                const auto differ = std::mismatch(plain.begin(), plain.end(), b.begin());
                EXPECT_TRUE(differ.first == plain.end())
                    << shot << " at " << renderers[i]->width() << "x" << renderers[i]->height()
                    << ", build " << j - i << " (" << renderers[j]->workers() << " workers): byte "
                    << (differ.first - plain.begin()) << " differs from the plain arithmetic";
            }
        }
        ++compared;
    });
    EXPECT_GT(compared, 10);
}

// Drawing through a frame recorder gives the pixels drawing directly gives, on every screen and
// over the frames after it, whether the recorder draws them or leaves them out as unchanged.
TEST_F(ReferenceImageTest, TheFrameRecorderDrawsEveryScreenAsDrawingDirectly) {
    std::vector<std::unique_ptr<SoftwareRenderer>> renderers;  // recorded, direct; per size
    std::vector<std::unique_ptr<FrameRecorder>> recorders;
    std::vector<Renderer*> all;
    for (auto [width, height] : {std::pair{1080, 1920}, std::pair{541, 963}}) {
        for (int i = 0; i < 2; ++i) {
            SoftwareRenderer::Options o;
            o.assets = Assets().root() / "assets";
            o.width = width;
            o.height = height;
            renderers.push_back(std::make_unique<SoftwareRenderer>(o));
        }
        recorders.push_back(std::make_unique<FrameRecorder>(*renderers[renderers.size() - 2]));
        all.push_back(recorders.back().get());
        all.push_back(renderers.back().get());
    }
    EveryRenderer every(all);
    PlayScreens([&](Game& game, const std::string& shot) {
        Renderer* shown = game.engine().renderer();
        game.engine().SetRenderer(&every);
        for (int frame = 0; frame < 4; ++frame) {
            game.Frame();
            for (std::size_t i = 0; i < renderers.size(); i += 2) {
                const std::vector<std::uint8_t> a = renderers[i]->ReadPixels();
                const std::vector<std::uint8_t> b = renderers[i + 1]->ReadPixels();
                const auto differ = std::mismatch(a.begin(), a.end(), b.begin());
                EXPECT_TRUE(differ.first == a.end())
                    << shot << ", frame " << frame << " after it, at " << renderers[i]->width()
                    << "x" << renderers[i]->height() << ": byte " << (differ.first - a.begin())
                    << " differs";
            }
        }
        game.engine().SetRenderer(shown);
    });
    for (const auto& recorder : recorders) {
        EXPECT_GT(recorder->drawnFrames(), 10u);
        EXPECT_GT(recorder->skippedFrames(), 10u);
    }
}

// The texts that screens fill in as they are shown (names, messages, values) fit their boxes
// when measured with the shipped font, on every screen the script visits.
TEST_F(ReferenceImageTest, EveryShownTextFitsItsBox) {
    SoftwareRenderer measure({.assets = Assets().root() / "assets"});
    int labels = 0;
    PlayScreens([&](Game& game, const std::string& shot) {
        game.engine().ForEachObject([&](GameObject& o) {
            const Label* label = o.GetBehaviour<Label>();
            if (label == nullptr || !o.activeInHierarchy() || label->text.empty()) return;
            ++labels;
            const Rect r = o.WorldRect();
            // A wrapped label is measured as it is drawn, broken into lines.
            const auto* wrapped = dynamic_cast<const WrappedLabel*>(label);
            std::istringstream text(
                wrapped != nullptr
                    ? WrappedLabel::Wrap(measure, label->text, label->fontSize, r.width)
                    : label->text);
            int lines = 0;
            for (std::string line; std::getline(text, line);) {
                ++lines;
                EXPECT_LE(measure.TextWidth(line, label->fontSize), r.width)
                    << shot << ": " << o.name() << " \"" << line << "\" is wider than its box";
            }
            EXPECT_LE(label->fontSize * static_cast<float>(lines), r.height)
                << shot << ": " << o.name() << " is taller than its box";
        });
    });
    EXPECT_GT(labels, 0);
}

}  // namespace
}  // namespace fd
