/*
 * Exercises the loading of JSON scenes into engine objects, from plain screens through templates
 * and their "set" changes to files that must be refused. Each test writes its files into a
 * temporary directory, then has a SceneLibrary either Check them, which takes no engine, or Build
 * them into the fixture's engine. A small behaviour registered in the catalogue receives the
 * settings and button calls, so results can be read back from its fields. Refusals arrive as
 * SceneError, whose line and reason are compared with a table. A library remembers the files it
 * has read, so a test that needs another text writes it under another name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/engine/Ui.h"
#include "platform/io/DataFile.h"
#include "platform/scene/SceneLibrary.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace fd {
namespace {

// A behaviour with one setting of every kind and two operations.
class Counter : public Behaviour {
  public:
    int step = 1;
    float speed = 0.0f;
    bool on = false;
    std::string clip;
    Color tint;
    Vec2 offset;
    ObjectRef target;
    std::vector<ObjectRef> pages;
    // Written in a scene as the path of an object, which must carry a Label; an object without one
    // gets the file refused.
    BehaviourRef<Label> caption;
    int needed = 0;
    int count = 0;
    // Starts at -1, which is neither the default step nor the 3 a scene gives it, so a missing
    // Awake can't pass for a correct one.
    int seenInAwake = -1;
    std::vector<int> picked;
    // Copies the setting instead of checking it, so that a test can tell afterwards what Awake
    // saw.
    void Awake() override { seenInAwake = step; }
    void OnAdd() { count += step; }
    void OnPick(int n) { picked.push_back(n); }
};

// Gives each test a fresh directory, catalogue and library on top of the engine. The tests name
// files relative to that directory, as scenes do when they refer to templates.
class SceneLibraryTest : public test::EngineFixture {
  protected:
    SceneLibraryTest() : library(dir.path(), catalog) {
        // The library already exists when this body runs, so the tests rely on it seeing types
        // that are added to the catalogue later. Required() applies to the setting just before it:
        // "needed" must be given wherever a Counter appears, and the others keep their defaults
        // when left out.
        catalog.Add<Counter>("Counter")
            .Setting("step", &Counter::step)
            .Setting("speed", &Counter::speed)
            .Setting("on", &Counter::on)
            .Setting("clip", &Counter::clip)
            .Setting("tint", &Counter::tint)
            .Setting("offset", &Counter::offset)
            .Setting("target", &Counter::target)
            .Setting("pages", &Counter::pages)
            .Setting("caption", &Counter::caption)
            .Setting("needed", &Counter::needed)
            .Required()
            .Operation("OnAdd", &Counter::OnAdd)
            .Operation("OnPick", &Counter::OnPick);
    }
    void Write(const std::string& name, const std::string& text) {
        // Makes the folders first, because an ofstream creates a file but no directory, and names
        // such as "templates/Card.json" need one.
        std::filesystem::create_directories(
            std::filesystem::path(dir.path() + "/" + name).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a library opens it.
        std::ofstream(dir.path() + "/" + name) << text;
    }
    // Expects the path to name an object that carries a Button. If no object matches, at(0) throws
    // and the test fails there; of several matches the first is taken.
    Button& ButtonAt(const std::string& path) {
        GameObject* o = engine.FindAll(path).at(0);
        return *o->GetBehaviour<Button>();
    }

    // The order of these three matters: members are constructed as declared, and the library's
    // constructor takes the path of dir and the catalogue.
    test::TempDir dir;
    BehaviourCatalog catalog;
    SceneLibrary library;
};

TEST_F(SceneLibraryTest, BuildsObjectsWidgetsSettingsAndButtonCalls) {
    // The Counter sits on the parent and refers to Panel, Add and Panel/Text, which come later in
    // the file, so references can't depend on the order in which objects are written. The buttons
    // name only a type and an operation, and the call finds the Counter on another object of the
    // scene.
    Write("Screen.json", R"({
  "objects": [
    {
      "name": "Screen",
      "behaviours": [{"type": "Counter", "needed": 1, "step": 3, "speed": 1.5, "on": true, "clip": "menu",
                      "tint": "#ff000080", "offset": [4, 5], "target": "Panel",
                      "pages": ["Panel", "Add"], "caption": "Panel/Text"}],
      "children": [
        {"name": "Panel", "position": [540, 960], "size": [1000, 400], "shown": false,
         "behaviours": [{"type": "Image", "color": [0.1, 0.2, 0.3]}],
         "children": [{"name": "Text", "behaviours": [{"type": "Label", "text": "hello", "fontSize": 60}]}]},
        {"name": "Add", "size": [200, 100],
         "behaviours": [{"type": "Button", "onClick": "Counter.OnAdd"}]},
        {"name": "Pick", "behaviours": [{"type": "Button",
           "onClick": [{"call": "Counter.OnPick", "arg": 7}, "Counter.OnAdd"]}]}
      ]
    }
  ]
})");
    const auto roots = library.Build(engine, "Screen.json");
    ASSERT_EQ(roots.size(), 1u);
    GameObject& screen = *roots[0];
    auto* c = screen.GetBehaviour<Counter>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->seenInAwake, 3);  // settings are in place before Awake
    EXPECT_FLOAT_EQ(c->speed, 1.5f);
    EXPECT_TRUE(c->on);
    EXPECT_EQ(c->clip, "menu");
    EXPECT_FLOAT_EQ(c->tint.r, 1.0f);
    // The last two digits of the colour are alpha: hexadecimal 80 is 128, so 128 / 255, about
    // 0.502.
    EXPECT_NEAR(c->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c->offset.y, 5.0f);
    EXPECT_EQ(c->target.Get(), screen.Find("Panel"));
    ASSERT_EQ(c->pages.size(), 2u);
    EXPECT_EQ(c->pages[1].Get(), screen.Find("Add"));
    ASSERT_TRUE(c->caption);
    EXPECT_EQ(c->caption->text, "hello");
    EXPECT_FLOAT_EQ(c->caption->fontSize, 60.0f);
    // Panel is written with "shown": false, yet Find and the Counter's references still reach it:
    // hiding an object doesn't take it out of the tree.
    GameObject* panel = screen.Find("Panel");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(panel->transform.position.x, 540.0f);
    EXPECT_FLOAT_EQ(panel->transform.size.y, 400.0f);

    // OnAdd adds step, which the scene set to 3, so one click gives 3.
    ButtonAt("Add").Click();
    EXPECT_EQ(c->count, 3);
    // This button has a list of two calls, and one click makes both: OnPick gets the 7 from "arg",
    // and OnAdd takes count from 3 to 6.
    ButtonAt("Pick").Click();
    EXPECT_EQ(c->picked, std::vector<int>{7});
    EXPECT_EQ(c->count, 6);
}

TEST_F(SceneLibraryTest, TemplatesAreInstantiatedUnderTheirOwnNames) {
    Write("templates/Card.json", R"({"object": {"name": "Card", "size": [400, 540],
  "behaviours": [{"type": "Counter", "needed": 1, "caption": "cardName"}],
  "children": [{"name": "cardName", "behaviours": [{"type": "Label", "text": "?"}]}]}})");
    // Both copies come from one template, but only the first changes its label. The second still
    // has to show "?", which proves that a "set" alters the copy and not the template.
    Write("Gallery.json", R"({"objects": [{"name": "Gallery", "children": [
  {"template": "templates/Card.json", "name": "Zahak", "set": {"cardName": {"Label": {"text": "Zahak"}}}},
  {"template": "templates/Card.json", "name": "Raina", "position": [500, 0]}
]}]})");
    GameObject& gallery = *library.Build(engine, "Gallery.json").at(0);
    GameObject* zahak = gallery.Find("Zahak");
    GameObject* raina = gallery.Find("Raina");
    ASSERT_NE(zahak, nullptr);
    ASSERT_NE(raina, nullptr);
    // A template's references stay inside its own instance.
    EXPECT_EQ(zahak->GetBehaviour<Counter>()->caption->text, "Zahak");
    EXPECT_EQ(raina->GetBehaviour<Counter>()->caption->text, "?");
    // Position comes from the scene's entry and size from the template: a key the entry leaves out
    // keeps the template's value.
    EXPECT_FLOAT_EQ(raina->transform.position.x, 500.0f);
    EXPECT_FLOAT_EQ(raina->transform.size.x, 400.0f);

    // Instantiate adds a copy while the game runs, under an existing parent. The name passed here
    // replaces the template's "Card" in the path, and the caption again resolves within the new
    // copy.
    GameObject& more = library.Instantiate("templates/Card.json", gallery, "Flins");
    EXPECT_EQ(more.Path(), "Gallery/Flins");
    EXPECT_EQ(more.GetBehaviour<Counter>()->caption.object().Get(), more.Find("cardName"));
}

// A "set" takes every key an object takes (but "template"), on the copy's root and on the
// objects inside it, and refuses what an object would refuse.
TEST_F(SceneLibraryTest, SetChangesATemplatesObjectsWithEveryObjectKey) {
    Write("templates/Card.json", R"({"object": {"name": "Card", "size": [400, 540],
  "behaviours": [{"type": "Counter", "needed": 1, "caption": "cardName"}],
  "children": [{"name": "cardName", "behaviours": [{"type": "Label", "text": "?"}]},
               {"name": "frame"}]}})");
    Write("templates/Deck.json", R"({"object": {"name": "Deck",
  "children": [{"name": "top", "template": "templates/Card.json"}]}})");
    // Paths in a "set" start at the copy's root, which is ".". The entry for "top" holds a "set"
    // of its own that reaches into the nested card and renames frame to border. The entry
    // "top/border" then uses that new name, so it can only be found once the earlier entry has
    // been applied.
    Write("Table.json", R"({"objects": [{"name": "Table", "children": [
  {"template": "templates/Deck.json", "set": {
    ".": {"name": "Left", "scale": 2, "position": [10, 20, 3], "comment": "the root"},
    "top": {"size": [200, 270], "scale": [0.5, 0.25], "shown": false,
            "set": {"cardName": {"Label": {"text": "Zahak"}}, "frame": {"name": "border"}}},
    "top/border": {"children": [{"name": "gem", "position": [1, 2]}],
                  "behaviours": [{"type": "Label", "text": "gold"}]}}}
]}]})");
    GameObject& table = *library.Build(engine, "Table.json").at(0);
    GameObject* left = table.Find("Left");
    ASSERT_NE(left, nullptr);
    // A single number scales y as well, not just x.
    EXPECT_FLOAT_EQ(left->transform.localScale.y, 2.0f);
    EXPECT_FLOAT_EQ(left->transform.position.z, 3.0f);
    GameObject* top = left->Find("top");
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->activeSelf());
    EXPECT_FLOAT_EQ(top->transform.size.x, 200.0f);
    EXPECT_FLOAT_EQ(top->transform.localScale.y, 0.25f);
    // A pair gives x and y only, so z stays at 1.
    EXPECT_FLOAT_EQ(top->transform.localScale.z, 1.0f);
    EXPECT_EQ(top->GetBehaviour<Counter>()->caption->text, "Zahak");
    // After the renaming the old name finds nothing; the same object now answers to border, with
    // the new gem below it.
    EXPECT_EQ(top->Find("frame"), nullptr);
    ASSERT_NE(top->Find("border/gem"), nullptr);
    // The template's frame had no behaviours, so this Label was added by the "set".
    EXPECT_EQ(top->Find("border")->GetBehaviour<Label>()->text, "gold");

    // Each "set" is tried on a fresh copy of Deck. The two name clashes arise among the children
    // of top: renaming frame to cardName meets the existing cardName, and adding a child called
    // frame meets the existing frame.
    const struct {
        const char* set;
        int line;
        const char* why;
    } refused[] = {
        {R"({"top": {"template": "templates/Card.json"}})", 2, "a \"set\" only changes one"},
        {R"({"top": {"colour": 1}})", 2, "has no behaviour colour"},
        {R"({"top": {"scale": "big"}})", 2, "expected an array of numbers"},
        {R"({"top": {"set": {"frame": {"name": "cardName"}}}})", 2, "two objects named"},
        {R"({"top": {"children": [{"name": "frame"}]}})", 2, "two objects named"},
    };
    int n = 0;
    for (const auto& c : refused) {
        const std::string file = "refused" + std::to_string(n++) + ".json";
        Write(file,
              std::string("{\"objects\": [{\"template\": \"templates/Deck.json\",\n\"set\": ") +
                  c.set + "}]}");
        try {
            library.Check(file);
            ADD_FAILURE() << c.set << ": accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(e.why().find(c.why), std::string::npos) << e.what();
        }
    }
}

TEST_F(SceneLibraryTest, RefusedFilesNameFileAndLineAndBuildNothing) {
    struct Case {
        const char* text;
        int line;
        const char* why;
    };
    const Case cases[] = {
        {"{\"objects\": [\n{\"name\": \"A\",\n \"colour\": 1}]}", 3, "unknown key \"colour\""},
        {"{\"objects\": [\n{\"name\": \"A\", \"behaviours\": [\n{\"type\": \"Nope\"}]}]}", 3,
         "unknown behaviour \"Nope\""},
        {"{\"objects\": [{\"name\": \"A\", \"behaviours\": [\n{\"type\": \"Counter\", \"needed\": "
         "1,\n \"stpe\": "
         "2}]}]}",
         3, "has no setting \"stpe\""},
        {"{\"objects\": [{\"name\": \"A\", \"behaviours\": [\n{\"type\": \"Counter\", \"needed\": "
         "1,\n \"step\": "
         "2.5}]}]}",
         3, "whole number"},
        {"{\"objects\": [{\"name\": \"A\", \"behaviours\": [{\"type\": \"Counter\", \"needed\": "
         "1,\n \"step\": "
         "99999999999}]}]}",
         2, "out of range"},
        {"{\"objects\": [{\"name\": \"A\", \"behaviours\": [{\"type\": \"Counter\", \"needed\": "
         "1,\n\n "
         "\"target\": \"Nowhere\"}]}]}",
         3, "no object \"Nowhere\""},
        {"{\"objects\": [{\"name\": \"A\", \"behaviours\": [{\"type\": \"Counter\", \"needed\": 1, "
         "\"tint\": "
         "\"#12345\"}]}]}",
         1, "colour"},
        {"{\"objects\": [{\"name\": \"A\", \"behaviours\": [{\"type\": \"Counter\", \"needed\": "
         "1}]},\n"
         "{\"name\": \"B\", \"behaviours\": [{\"type\": \"Button\",\n \"onClick\": "
         "\"Counter.OnSubtract\"}]}]}",
         3, "no operation \"OnSubtract\""},
        {"{\"objects\": [{\"name\": \"B\", \"behaviours\": [{\"type\": \"Button\",\n \"onClick\": "
         "\"Counter.OnAdd\"}]}]}",
         2, "no object of this scene carries a Counter"},
        {"{\"objects\": [{\"name\": \"A\", \"behaviours\": [{\"type\": \"Counter\", \"needed\": "
         "1}]},\n"
         "{\"name\": \"B\", \"behaviours\": [{\"type\": \"Button\",\n \"onClick\": "
         "\"Counter.OnPick\"}]}]}",
         3, "needs an argument"},
        {"{\"objects\": [{\"name\": \"A\"},\n{\"name\": \"A\"}]}", 2, "two objects named \"A\""},
        {"{\"objects\": [{\"name\": \"A\", \"behaviours\": [\n{\"type\": \"Counter\"}]}]}", 2,
         "Counter needs its setting \"needed\""},
        {"{\"objects\": [{\"name\": \"A\",\n \"name\": \"B\"}]}", 2, "given twice"},
        {"{\"objects\": [{\"name\": \"A\"\n\n \"size\": [1, 2]}]}", 3, "malformed JSON"},
        {"{\"objects\": [\n{\"template\": \"../outside.json\"}]}", 2, "inside the scene directory"},
        {"{\"objects\": [\n{\"template\": \"templates/Missing.json\"}]}", 2, "cannot open"},
        {"{\"objects\": [{\"name\": \"A\", \"behaviours\": [{\"type\": \"Counter\", \"needed\": "
         "1,\n \"caption\": "
         "\"A\"}]}]}",
         2, "lacks the behaviour"},
        // Each enumeration names its values when refusing another.
        {"{\"objects\": [{\"name\": \"A\", \"behaviours\": [{\"type\": \"Label\",\n"
         "\"alignment\": \"middle\"}]}]}",
         2, "\"middle\" is not \"left\", \"center\" or \"right\""},
        {"{\"objects\": [{\"name\": \"A\", \"behaviours\": [{\"type\": \"Label\", \"font\": 1}]}]}",
         1, "expected \"regular\" or \"bold\", got a number"},
        {"{\"objects\": [{\"name\": \"A\", \"behaviours\": [{\"type\": \"Animator\", \"bind\":\n"
         "{\"parameter\": \"Open\",\n\"effect\": \"fade\"}}]}]}",
         3, "\"fade\" is not \"none\", \"fadeIn\" or \"pulse\""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case gets a file name of its own, since the library they share would otherwise
        // answer from the text it has already read.
        const std::string file = "bad" + std::to_string(n++) + ".json";
        Write(file, c.text);
        // Build is used instead of Check because the question is also what a refusal leaves in the
        // engine; this count is the mark to return to.
        const std::size_t before = engine.ObjectCount();
        try {
            library.Build(engine, file);
            ADD_FAILURE() << c.text << ": accepted";
        } catch (const SceneError& e) {
            // Holds for the missing template too: the error names the scene that asks for it, and
            // the line of the request, not the file that can't be opened.
            EXPECT_EQ(e.file(), file) << c.text;
            EXPECT_EQ(e.line(), c.line) << c.text << "\n" << e.what();
            EXPECT_NE(e.why().find(c.why), std::string::npos) << e.what();
        }
        // Nothing of a refused file is found, and it is all gone by the end of the frame.
        EXPECT_TRUE(engine.FindAll("A").empty()) << c.text;
        EXPECT_TRUE(engine.FindAll("B").empty()) << c.text;
        Step();
        EXPECT_EQ(engine.ObjectCount(), before) << c.text;
    }
}

// A damaged or edited data folder: whatever it holds is refused with a line that says why,
// without waiting on it, reading it without end, or recursing as deep as it nests.
TEST_F(SceneLibraryTest, HostileFilesAreRefusedWithinBoundedTimeAndMemory) {
    namespace fs = std::filesystem;
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody
    // does here, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo((dir.path() + "/Fifo.json").c_str(), 0600), 0);
    // The link's name looks like any scene file, but its target never reaches an end, so what
    // counts is the kind of the target.
    fs::create_symlink("/dev/zero", dir.path() + "/Zero.json");
    fs::create_directory(dir.path() + "/Folder.json");
    std::ofstream(dir.path() + "/Huge.json") << "{\"objects\": []}";
    // Grows the file to one byte past the limit, filling it with zeros, so that its size alone has
    // to get it refused.
    fs::resize_file(dir.path() + "/Huge.json", kDataFileLimit + 1);

    auto repeat = [](const std::string& s, std::size_t n) {
        std::string out;
        out.reserve(s.size() * n);
        for (std::size_t i = 0; i < n; ++i) out += s;
        return out;
    };
    // A value nested a million deep, children nested 100,000 deep.
    Write("DeepValue.json", "{\"comment\": " + repeat("[", 1'000'000) + repeat("]", 1'000'000) +
                                ", \"objects\": []}");
    // Each child adds two levels of values, its object and its "children" list, so the limit of
    // 100 values is reached at around fifty children, before the limit of 64 objects. The object
    // limit therefore needs the chain of templates further down.
    Write("DeepChildren.json", "{\"objects\": [" +
                                   repeat("{\"name\": \"A\", \"children\": [", 100'000) +
                                   repeat("]}", 100'000) + "]}");
    // More values than a file may hold, flat.
    Write("ManyValues.json",
          "{\"comment\": [" + repeat("0, ", kMaxSceneValues) + "0], \"objects\": []}");
    // Templates ten wide and sixteen deep would make 10^16 objects.
    for (int level = 0; level < 16; ++level) {
        // Every child of level n is a whole copy of level n + 1, and the children of level 15 are
        // plain objects. Each file is small and shallow, so only a limit on the objects of the
        // whole build can stop this.
        std::string children;
        for (int i = 0; i < 10; ++i) {
            children +=
                std::string(i == 0 ? "" : ", ") + "{\"name\": \"c" + std::to_string(i) + "\"" +
                (level < 15
                     ? ", \"template\": \"templates/T" + std::to_string(level + 1) + ".json\""
                     : "") +
                "}";
        }
        Write("templates/T" + std::to_string(level) + ".json",
              "{\"object\": {\"name\": \"T\", \"children\": [" + children + "]}}");
    }
    Write("Wide.json", "{\"objects\": [{\"name\": \"A\", \"template\": \"templates/T0.json\"}]}");
    // Templates that each nest five objects deep, used in a chain sixteen long.
    for (int level = 0; level < 16; ++level) {
        // The innermost object, e, is itself a copy of the next template, except at level 15,
        // where the chain ends.
        const std::string inner =
            level < 15 ? ", \"template\": \"templates/D" + std::to_string(level + 1) + ".json\""
                       : "";
        // One file holds D, four objects d and e. As e is the root of the next file, each level
        // adds five to the depth: with A at depth 1, the last e would be at 1 + 16 * 5 = 81, past
        // the limit of 64, although the values within each file nest far less than 100 deep.
        Write("templates/D" + std::to_string(level) + ".json",
              "{\"object\": {\"name\": \"D\", \"children\": [" +
                  repeat("{\"name\": \"d\", \"children\": [", 4) + "{\"name\": \"e\"" + inner +
                  "}" + repeat("]}", 4) + "]}}");
    }
    Write("Chain.json", "{\"objects\": [{\"name\": \"A\", \"template\": \"templates/D0.json\"}]}");
    // A key given twice far into a wide object.
    std::string members;
    for (int i = 0; i < 40; ++i) members += "\"k" + std::to_string(i) + "\": 0,\n";
    Write("WideObject.json", "{" + members + "\"k30\": 1, \"objects\": []}");

    const struct {
        const char* file;
        int line;
        const char* why;
    } cases[] = {
        {"Fifo.json", 0, "not a regular file"},
        {"Zero.json", 0, "not a regular file"},
        {"Folder.json", 0, "not a regular file"},
        {"Huge.json", 0, "more than the"},
        {"DeepValue.json", 1, "values nest more than 100 deep"},
        {"DeepChildren.json", 1, "values nest more than 100 deep"},
        {"ManyValues.json", 1, "values in one scene file"},
        {"Wide.json", 1, "objects in one build"},
        {"Chain.json", 1, "objects nest more than 64 deep"},
        {"WideObject.json", 41, "\"k30\" is given twice (first on line 31)"},
    };
    for (const auto& c : cases) {
        try {
            library.Check(c.file);
            ADD_FAILURE() << c.file << ": accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(e.why().find(c.why), std::string::npos) << e.what();
        }
    }
}

// Without a directory there are no files: nothing is looked for at the root of the disk.
TEST_F(SceneLibraryTest, ALibraryWithoutADirectoryRefusesEveryFile) {
    SceneLibrary none("", catalog);
    try {
        // Joined to an empty directory with a slash, this name would become an absolute path to a
        // file that Unix systems usually have. The exact reason compared below shows that the
        // library stopped at the missing directory and not at the contents of that file.
        none.Check("etc/passwd");
        ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.why(), "this game has no scene directory");
    }
}

// A run reads and checks each file once: a library on the same files (the game after the
// start-up check) neither reads nor checks them again, and still refuses what was refused.
TEST_F(SceneLibraryTest, LibrariesSharingTheirFilesReadAndCheckEachFileOnce) {
    Write("Screen.json", R"({"objects": [{"name": "A", "behaviours": [
        {"type": "Counter", "needed": 1}]}]})");
    Write("Bad.json", R"({"objects": [{"name": "B", "colour": 1}]})");
    // Leaves one accepted and one refused file in the library, so that both results can be shared
    // below.
    library.Check("Screen.json");
    EXPECT_THROW(library.Check("Bad.json"), SceneError);
    // Gone from the disk: the second library builds the screen from what the first read.
    std::filesystem::remove(dir.path() + "/Screen.json");
    SceneLibrary game(dir.path(), catalog);
    // Has to come before the first Check: Screen.json is already gone, and only the shared files
    // still hold its text.
    game.UseFiles(library.files());
    game.Check("Screen.json");
    ASSERT_EQ(game.Build(engine, "Screen.json").size(), 1u);
    EXPECT_EQ(engine.FindAll("A").size(), 1u);
    // Bad.json is still on the disk, but sharing must carry the refusal along and not turn a file
    // that was already looked at into an accepted one.
    EXPECT_THROW(game.Check("Bad.json"), SceneError);
    // Checked whole is not checked as a fragment: that check is made when asked for.
    EXPECT_THROW(game.Check("Bad.json", true), SceneError);

    // File names are relative to the directory, so "Screen.json" would mean another file here, and
    // sharing is refused. That and a null pointer throw invalid_argument, not SceneError, as the
    // fault lies with the caller and not with a scene.
    SceneLibrary elsewhere(dir.path() + "/other", catalog);
    EXPECT_THROW(elsewhere.UseFiles(library.files()), std::invalid_argument);
    EXPECT_THROW(elsewhere.UseFiles(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace fd
