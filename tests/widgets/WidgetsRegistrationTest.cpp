#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/framework/FrameworkFixture.h"
#include "platform/framework/GameRegistry.h"
#include "support/RecordingRenderer.h"
#include "support/TempDir.h"
#include "widgets/CreditsDisplay.h"
#include "widgets/DestroyScript.h"
#include "widgets/ExampleGUIBorders.h"
#include "widgets/WidgetsRegistration.h"

namespace fd::test {
namespace {

class WidgetsRegistrationTest : public FrameworkFixture {
  protected:
    WidgetsRegistrationTest() {
        Rebuild({}, [this](GameRegistry& registry) {
            RegisterWidgets(registry, [this](const std::string& file) -> TexturePtr {
                loads.push_back(file);
                if (file == "credits/missing.png") return nullptr;
                return Texture::Solid(file == "credits/page1.png" ? 960 : 10, 1360, Color{}, file);
            });
        });
    }

    std::vector<std::string> loads;
};

TEST_F(WidgetsRegistrationTest, CreditsPagesFragmentConfiguresTheDisplay) {
    // The screen's own title and back button, which the pages are kept under.
    auto screen = [this](const char* name) -> GameObject& {
        GameObject& root = engine.CreateObject(name);
        engine.CreateObject("Title", &root).AddBehaviour<Label>("Credits", 72.0f);
        engine.CreateObject("OnBack", &root).AddBehaviour<Label>("Back", 48.0f);
        return root;
    };
    GameObject& root = screen("CreditsScreen");
    framework->scenes().BuildInto(root, "widgets/CreditsPages.json");
    GameObject* pages = root.FindChild("CreditsPages");
    ASSERT_NE(pages, nullptr);
    auto* display = pages->GetBehaviour<CreditsDisplay>();
    auto* swipe = pages->GetBehaviour<SwipeControl>();
    auto* borders = pages->GetBehaviour<ExampleGUIBorders>();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(swipe, nullptr);
    ASSERT_NE(borders, nullptr);

    ASSERT_EQ(display->img.size(), 5u);
    EXPECT_EQ(display->img[4]->name(), "credits/page4.png");
    EXPECT_EQ(display->myRect, (Rect{-480, -680, 960, 1360}));
    EXPECT_EQ(display->matrixPosition, (Vec3{540, 920, 0}));  // centred, then 40 up
    EXPECT_EQ(swipe->maxValue, 4);
    EXPECT_EQ(borders->borderOffsetTop, 700.0f);
    EXPECT_EQ(borders->borderStyle.background.a, 1.0f);  // opaque: it covers the pages outside
    EXPECT_EQ(borders->borderStyle.borderWidth, 4.0f);

    // Shown again, the screen reads no image a second time.
    Step();
    EXPECT_TRUE(root.FindChild("Title")->GetBehaviour<Label>()->overGui);
    EXPECT_TRUE(root.FindChild("OnBack")->GetBehaviour<Label>()->overGui);
    GameObject& again = screen("CreditsScreen2");
    framework->scenes().BuildInto(again, "widgets/CreditsPages.json");
    EXPECT_EQ(loads.size(), 5u);
}

// The shipped credits screen, in the frame where a page changes: the pages, then the opaque
// boxes over them, then the title and the Back button over the boxes.
TEST_F(WidgetsRegistrationTest, CreditsPagesChangeUnderTheBordersAndTheTitleAndBackLieAbove) {
    RecordingRenderer renderer;
    engine.SetRenderer(&renderer);
    Show(f().screenFlow().NameOf(ScreenRole::Credits));
    // Page 0 rises to page 1 at 3.75 s of real time: run into the change.
    Run(3.9 - clock.Now());
    engine.SetRenderer(nullptr);

    // Where in the frame's calls each thing was drawn.
    using Kind = RecordingRenderer::Kind;
    std::vector<std::size_t> pictures, borders, title, back;
    for (std::size_t i = 0; i < renderer.calls.size(); ++i) {
        const auto [kind, n] = renderer.calls[i];
        // The pages are the wide pictures; the narrower ones are the pieces of Back's face.
        if (kind == Kind::Picture && renderer.pictures[n].rect.width >= 900.0f)
            pictures.push_back(i);
        if (kind == Kind::Picture && renderer.pictures[n].rect.width < 900.0f) back.push_back(i);
        if (kind == Kind::Fill && renderer.fills[n].rect.width == 2160.0f) {
            EXPECT_EQ(renderer.fills[n].color.a, 1.0f);  // opaque, so they mask the pages
            borders.push_back(i);
        }
        if (kind == Kind::Text && renderer.texts[n] == "Back") back.push_back(i);
        if (kind == Kind::Text && renderer.texts[n] == "Credits") title.push_back(i);
    }
    ASSERT_EQ(pictures.size(), 2u);  // the old page and the new, both on the move
    ASSERT_EQ(borders.size(), 2u);
    ASSERT_EQ(title.size(), 1u);
    ASSERT_EQ(back.size(), 10u);  // its face in nine pieces and its caption
    EXPECT_LT(pictures.back(), borders.front());
    EXPECT_LT(borders.back(), title.front());
    EXPECT_LT(borders.back(), back.front());
}

class WidgetSettingsTest : public WidgetsRegistrationTest {
  protected:
    // Builds a fragment with one object carrying `behaviour`; returns the error, if any.
    std::string BuildWith(const std::string& behaviour) {
        std::ofstream(dir.path() + "/f.json")
            << "{\"objects\": [{\"name\": \"Thing\",\n \"behaviours\": [\n" + behaviour + "]}]}";
        SceneLibrary library(dir.path(), framework->behaviours(), framework.get());
        GameObject& root = engine.CreateObject("Root");
        try {
            library.BuildInto(root, "f.json");
        } catch (const SceneError& e) {
            return e.what();
        }
        return {};
    }
    TempDir dir;
};

TEST_F(WidgetSettingsTest, RectanglesStylesAndImagesAreCheckedAtLoad) {
    EXPECT_EQ(BuildWith(R"({"type": "SwipeControl", "mouseRect": [0, 0, 10]})"),
              "f.json:3: SwipeControl.mouseRect: expected [x, y, width, height]");
    EXPECT_EQ(BuildWith("{\"type\": \"ExampleGUIBorders\",\n \"borderStyle\": {\"fill\": 1}}"),
              "f.json:4: ExampleGUIBorders.borderStyle: a style has no \"fill\" (known: "
              "background, border, borderWidth, "
              "textColor, fontSize, alignment)");
    EXPECT_EQ(BuildWith(R"({"type": "SwipeControl", "matrix": [1, 0, 0]})"),
              "f.json:3: SwipeControl.matrix: expected 16 numbers, column by column");
    EXPECT_EQ(BuildWith(R"({"type": "DestroyScript", "destroyTime": 2})"), "");
    EXPECT_EQ(BuildWith(R"({"type": "SwipeCharacters"})"), "");

    // An image that cannot be read leaves its page empty; the display skips it.
    ASSERT_EQ(BuildWith(R"({"type": "SwipeControl"}, {"type": "CreditsDisplay",
                           "img": ["credits/page0.png", "credits/page1.png", "credits/missing.png"]})"),
              "");
    auto* display = engine.FindAll("Thing").back()->GetBehaviour<CreditsDisplay>();
    ASSERT_EQ(display->img.size(), 3u);
    EXPECT_EQ(display->img[2], nullptr);
    EXPECT_EQ(display->myRect.width, 960.0f);
}

}  // namespace
}  // namespace fd::test
