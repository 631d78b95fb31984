/*
 * Tests how picture names in scene files become textures: a name is resolved to a file inside the
 * picture folder, decoded when its pixels are first needed, and shared from then on. The fixture
 * lays out real files in a temporary folder and gives TextureSource a decoder that records the
 * paths it is asked for, so the tests can count reads. BehaviourCatalog links the two sides:
 * SceneLibrary is made with it, and it is told which picture source to use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Ui.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/scene/TextureSource.h"
#include "support/EngineFixture.h"
#include "support/RecordingRenderer.h"
#include "support/TempDir.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

// A scene folder and a picture folder beside it, with a decoder that counts its reads.
class PictureFixture : public test::EngineFixture {
  protected:
    // Members are initialised in the order they are declared, which matters here: dir must exist
    // before the paths are built from it, and catalog before library takes it.
    PictureFixture()
        : pictures(fs::path(dir.path()) / "pictures",
                   [this](const std::string& path) -> TexturePtr {
                       // Recorded before the throw, so a failed read counts as a read too.
                       decoded.push_back(path);
                       if (path.ends_with("broken.png")) throw std::runtime_error("not a picture");
                       return Texture::Solid(2, 2, {1.0f, 0.0f, 0.0f, 1.0f}, path);
                   }),
          library(dir.path() + "/scenes", catalog) {
        catalog.UseTextures(&pictures);
        Write("pictures/credits/page0.png", "png");
        Write("pictures/broken.png", "png");
        Write("secret.png", "outside");
        // A folder with a picture's name: it exists on disk, yet must be refused because it is not
        // a file.
        fs::create_directories(fs::path(dir.path()) / "pictures/folder.png");
        fs::create_symlink(fs::path(dir.path()) / "secret.png",
                           fs::path(dir.path()) / "pictures/link.png");
    }
    void Write(const std::string& name, const std::string& text) {
        const fs::path file = fs::path(dir.path()) / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    test::TempDir dir;
    std::vector<std::string> decoded;
    TextureSource pictures;
    BehaviourCatalog catalog;
    SceneLibrary library;
};

TEST_F(PictureFixture, OnlyFilesInsideThePictureFolderResolve) {
    EXPECT_EQ(pictures.Resolve("credits/page0.png"),
              fs::path(dir.path()) / "pictures/credits/page0.png");
    // The why text is a piece of the expected message. The name credits/../../secret.png starts
    // inside the folder and climbs out of it, and secret.png really exists, so the refusal is
    // about the place and not about a missing file.
    const struct {
        const char* name;
        const char* why;
    } refused[] = {
        {"", "needs a file name"},
        {"/etc/passwd", "not a path relative"},
        {"../secret.png", "leaves"},
        {"credits/../../secret.png", "leaves"},
        {"link.png", "leaves"},  // a link out of the folder
        {"missing.png", "does not exist"},
        {"folder.png", "does not exist"},
    };
    for (const auto& c : refused) {
        try {
            pictures.Resolve(c.name);
            ADD_FAILURE() << c.name << ": resolved";
        } catch (const TextureError& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

TEST_F(PictureFixture, PicturesAreReadOnceAndAFailureIsKeptQuiet) {
    const TexturePtr first = pictures.Load("credits/page0.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pictures.Load("credits/page0.png"), first);
    EXPECT_EQ(pictures.Load("broken.png"), nullptr);
    EXPECT_EQ(pictures.Load("broken.png"), nullptr);
    EXPECT_EQ(pictures.Load("../secret.png"), nullptr);
    EXPECT_EQ(decoded.size(), 2u);  // page0 once, broken once, the outside file never
    // One warning for broken.png and one for ../secret.png; the second load of broken.png adds
    // neither a read nor a warning.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2u);
}

TEST_F(PictureFixture, AnImageShowsThePictureItNamesOnceDrawn) {
    Write("scenes/Screen.json", R"({"objects": [{"name": "Screen", "children": [
  {"name": "Page", "size": [100, 100],
   "behaviours": [{"type": "Image", "texture": "credits/page0.png"}]},
  {"name": "Title", "size": [100, 100],
   "behaviours": [{"type": "Label", "text": "Credits", "font": "bold"},
                  {"type": "Label", "text": "plain"}]}]}]})");
    library.Build(engine, "Screen.json");
    Step();
    EXPECT_TRUE(decoded.empty());  // nothing draws yet: no pixels are read

    test::RecordingRenderer renderer;
    engine.SetRenderer(&renderer);
    Step();
    ASSERT_EQ(renderer.pictures.size(), 1u);
    EXPECT_EQ(renderer.pictures[0].texture->name(),
              (fs::path(dir.path()) / "pictures/credits/page0.png").string());
    EXPECT_EQ(renderer.fonts, (std::vector<FontStyle>{FontStyle::Bold, FontStyle::Regular}));
    // Draws the picture again: the count of reads must stay at the one from the frame before.
    Step();
    EXPECT_EQ(decoded.size(), 1u);
    // The renderer is local and dies before the engine, which lives in the fixture, so the engine
    // must let go of it here.
    engine.SetRenderer(nullptr);
}

TEST_F(PictureFixture, APictureOrFontThatIsNotThereRefusesTheFile) {
    const struct {
        const char* behaviour;
        const char* why;
    } cases[] = {
        {R"({"type": "Image", "texture": "missing.png"})", "\"missing.png\" does not exist"},
        {R"({"type": "Image", "texture": "../secret.png"})", "leaves the game's pictures"},
        {R"({"type": "Image", "texture": 3})", "string"},
        {R"({"type": "Label", "font": "italic"})", "\"italic\" is not \"regular\" or \"bold\""},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = "bad" + std::to_string(n++) + ".json";
        Write("scenes/" + file,
              std::string("{\"objects\": [{\"name\": \"A\",\n \"behaviours\": [\n") + c.behaviour +
                  "]}]}");
        try {
            library.Build(engine, file);
            ADD_FAILURE() << c.behaviour << ": accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_EQ(e.line(), 3) << e.what();
            EXPECT_NE(e.why().find(c.why), std::string::npos) << e.what();
        }
        // A refused file must leave nothing behind, not even the object that holds the bad
        // behaviour.
        EXPECT_TRUE(engine.FindAll("A").empty());
    }
}

TEST(TextureSource, ACatalogWithoutPicturesRefusesAFileThatNamesOne) {
    test::TempDir dir;
    std::ofstream(dir.path() + "/Screen.json")
        << R"({"objects": [{"name": "A", "behaviours": [{"type": "Image", "texture": "a.png"}]}]})";
    // UseTextures is not called, so this catalog has no source to look a.png up in.
    BehaviourCatalog catalog;
    SceneLibrary library(dir.path(), catalog);
    EXPECT_THROW(library.Check("Screen.json"), SceneError);
}

}  // namespace
}  // namespace fd
