/*
 * Tests how screens are registered, extended, shown and refused, each time on a whole framework
 * that is stepped frame by frame. A test names its screens and extensions inside the callback
 * given to the start, because the registry takes no more registrations afterwards. Fragment files
 * go into the test's own scene directory before the start, which adds a copy of the framework's
 * scenes beside them. Asking the flow for a screen only queues the change and a step carries it
 * out, so the checks on the current screen, the objects and the log come after stepping.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/framework/FrameworkFixture.h"
#include "platform/framework/ScreenRegistry.h"
#include "support/TempDir.h"

namespace fd {
namespace {

class ScreenRegistryTest : public test::FrameworkFixture {
  protected:
    // A framework on a scene directory of its own (the framework's files and the test's),
    // with what `game` registers.
    void Start(const std::function<void(GameRegistry&)>& game) {
        // The tests that add files call Write before Start, so skip_existing keeps what they
        // wrote; without it the copy would fail on a name that is already there.
        std::filesystem::copy(FD_SOURCE_DIR "/data/scenes", dir.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::skip_existing);
        PlatformServices services;
        services.sceneDirectory = dir.path();
        Log::Clear();
        Rebuild(services, game);
    }
    void Write(const std::string& name, const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Start reads the directory.
        std::ofstream(dir.path() + "/" + name) << text;
    }
    test::TempDir dir;
};

TEST_F(ScreenRegistryTest, AScreenIsRegisteredOnceAndFillsOneRole) {
    Start([&](GameRegistry& game) {
        game.screens().Register(
            "MyCollection",
            [](ScreenBuild& b) {
                b.engine.CreateObject(b.name).AddBehaviour<Label>("the game's own");
            },
            ScreenRole::CharacterSelection);
        game.screens().Register("Extra", [](ScreenBuild& b) { b.engine.CreateObject(b.name); });
        // The framework's own screens are registered before the callback runs, so their names and
        // roles are already taken. Nobody has filled Store, so there is no name to give and NameOf
        // throws.
        EXPECT_EQ(game.screens().NameOf(ScreenRole::MainMenu), "MainMenuScreen");
        EXPECT_THROW(game.screens().NameOf(ScreenRole::Store), std::logic_error);
        // A name or a role is taken once.
        EXPECT_THROW(game.screens().Register("MyCollection", "Other.json"), std::logic_error);
        // Here the name is free and the role is what clashes. The two calls after it clash with
        // the framework's own main menu, first by name and then by role.
        EXPECT_THROW(game.screens().Register("Other", "Other.json", ScreenRole::CharacterSelection),
                     std::logic_error);
        EXPECT_THROW(game.screens().Register("MainMenuScreen", [](ScreenBuild&) {}),
                     std::logic_error);
        EXPECT_THROW(game.screens().Register(
                         "Mine", [](ScreenBuild&) {}, ScreenRole::MainMenu),
                     std::logic_error);
        EXPECT_THROW(game.screens().Register("", [](ScreenBuild&) {}), std::logic_error);
    });
    // The flows lead to the role's screen, a screen without a role is shown by its name.
    EXPECT_EQ(f().screenFlow().NameOf(ScreenRole::CharacterSelection), "MyCollection");
    f().screenFlow().Show(ScreenRole::CharacterSelection);
    Step();
    EXPECT_EQ(Widget<Label>("MyCollection")->text, "the game's own");
    Show("Extra");
    EXPECT_EQ(f().screenFlow().currentScreenName(), "Extra");
    // Registration closes with the start: even an unused name is refused now.
    EXPECT_THROW(f().screenRegistry().Register("Late", [](ScreenBuild&) {}), std::logic_error);
}

// A role nobody fills is named once at the start and refused when a flow leads to it.
TEST_F(ScreenRegistryTest, AnUnfilledRoleIsNamedAndRefused) {
    PlatformServices services;
    services.sceneDirectory = FD_SOURCE_DIR "/data/scenes";
    services.audio = &audio;
    Log::Clear();
    // The old framework has to go first: assigning over it would build the new one on the same
    // engine while the old one still exists.
    framework.reset();
    framework = std::make_unique<Framework>(engine, services);
    RegisterFrameworkScreens(*framework);
    framework->screenRegistry().Install();
    std::vector<std::string> warnings;
    for (const LogLine& l : Log::Lines()) {
        if (l.level == LogLevel::Warning) warnings.push_back(l.text);
    }
    // An ASSERT, since warnings[0] is read next. All the open roles share this one line instead of
    // getting a warning each.
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_EQ(warnings[0],
              "no screen for the roles: character selection, store, versus selection, "
              "story loading, victory, story completion");
    Show("MainMenuScreen");
    f().screenFlow().Show(ScreenRole::Store);
    Step();
    EXPECT_EQ(f().screenFlow().currentScreenName(), "MainMenuScreen");
    EXPECT_TRUE(Log::Contains("ShowScreen: no screen is the store screen"));
}

TEST_F(ScreenRegistryTest, ExtensionsRunInOrderOnTheBuiltScreen) {
    Write("Extra.json", R"({"parent": "Panel", "objects": [
  {"name": "PlayButton", "size": [300, 150], "behaviours": [{"type": "Label", "text": "Play"}]}]})");
    Write("Root.json", R"({"objects": [{"name": "Banner", "behaviours": [{"type": "Image"}]}]})");
    // Read from the framework that stands before Start replaces it; the callback and the checks
    // after it both use this name.
    const std::string menu = f().screenFlow().NameOf(ScreenRole::MainMenu);
    std::vector<std::string> seen;
    Start([&](GameRegistry& game) {
        game.screens().Extend(menu, [&](ScreenBuild& b) {
            // The screen's own objects are there already.
            EXPECT_NE(b.root->FindChild("StoryModeButton"), nullptr);
            seen.push_back(b.root->name());
            b.engine.CreateObject("Panel", b.root);
        });
        // Extra.json gives Panel as its parent, the object the extension above creates, so these
        // two cannot change places.
        game.screens().Extend(menu, "Extra.json");
        // A throwing extension costs only itself: its message is logged and the two after it still
        // run.
        game.screens().Extend(menu, [](ScreenBuild&) { throw std::runtime_error("broken"); });
        game.screens().Extend(menu, "Root.json");
        game.screens().Extend(menu, [&](ScreenBuild& b) {
            seen.push_back(b.root->Find("Panel/PlayButton") != nullptr ? "after the fragment"
                                                                       : "fragment missing");
        });
    });
    Show(menu);
    EXPECT_EQ(seen, (std::vector<std::string>{menu, "after the fragment"}));
    EXPECT_EQ(Widget<Label>(menu + "/Panel/PlayButton")->text, "Play");
    EXPECT_NE(Find(menu + "/Banner"), nullptr);
    EXPECT_TRUE(Log::Contains("broken"));
    // Built again each time the screen is shown.
    Show(f().screenFlow().NameOf(ScreenRole::Options));
    Show(menu);
    // The menu was built twice and two of its extensions add an entry each time: 2 x 2 = 4.
    EXPECT_EQ(seen.size(), 4U);
}

TEST_F(ScreenRegistryTest, AnExtensionOfNoScreenStopsTheStart) {
    // The whole Start call is under the check, so the test holds whether Extend itself throws or a
    // later part of the start does.
    EXPECT_THROW(Start([](GameRegistry& game) {
                     game.screens().Extend("NoSuchScreen", [](ScreenBuild&) {});
                 }),
                 std::logic_error);
}

// A screen's files are checked when it is first shown: a refused one leaves the shown screen
// standing, drops what was queued after it and ends the game, never half a screen.
TEST_F(ScreenRegistryTest, ARefusedFileStopsTheFlowBeforeTheShownScreenGoes) {
    Write("Broken.json",
          "{\"objects\": [\n{\"name\": \"X\", \"behaviours\": [{\"type\": \"Nope\"}]}]}");
    std::string credits;
    Start([&](GameRegistry& game) {
        credits = game.screens().NameOf(ScreenRole::Credits);
        game.screens().Extend(credits, "Broken.json");
    });
    const std::string menu = f().screenFlow().NameOf(ScreenRole::MainMenu);
    Show(menu);
    ASSERT_EQ(f().screenFlow().refusal(), nullptr);
    // Both requests are made before the one step, so that the refusal of the first has a queued
    // second one to drop.
    f().screenFlow().Show(ScreenRole::Credits);
    f().screenFlow().Show(ScreenRole::Options);
    Step();
    EXPECT_EQ(f().screenFlow().currentScreenName(), menu);
    EXPECT_NE(Find(menu), nullptr);
    EXPECT_FALSE(f().screenFlow().screenChangePending());
    EXPECT_TRUE(engine.quitRequested());
    // std::rethrow_exception must not be given a null pointer, so the test stops here if there is
    // no refusal.
    ASSERT_NE(f().screenFlow().refusal(), nullptr);
    try {
        std::rethrow_exception(f().screenFlow().refusal());
    } catch (const SceneError& e) {
        // "Broken.json:2:" is 14 characters long, so file and line are compared and the wording
        // after them stays free to change.
        EXPECT_EQ(std::string(e.what()).substr(0, 14), "Broken.json:2:");
    }
    // Checked ahead, the same file is refused the same way.
    try {
        // CheckScreen throws straight at its caller, where the flow kept the error in refusal()
        // instead.
        f().screenRegistry().CheckScreen(credits);
        ADD_FAILURE() << "a refused fragment was accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, 14), "Broken.json:2:");
    }
    EXPECT_NO_THROW(f().screenRegistry().CheckScreen(menu));
    EXPECT_THROW(f().screenRegistry().CheckScreen("NoSuchScreen"), std::logic_error);
}

}  // namespace
}  // namespace fd
