// docs/scenes.md cannot go stale: its code sample is the one compiled here, its scene files
// are loaded and built, and every setting and operation its tables name is registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Game.h"
#include "docs/ScenesDocSample.h"
#include "platform/scene/SceneLibrary.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace fd {
namespace {

// Reads the bytes as they are, blanks and line ends included, because the sample is compared byte
// for byte. A file that can't be opened gives an empty string, so it is the callers' checks that
// fail.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Block {
    std::string language;
    // Empty when the fence line has no space in it.
    std::string name;  // the word after the language, if any
    std::string text;
};

// The fenced blocks of a Markdown text: "```language name" ... "```".
std::vector<Block> Blocks(const std::string& markdown) {
    std::vector<Block> blocks;
    const std::string fence = "```";
    // `at` stands on an opening fence at each pass. The search goes on behind the closing fence,
    // which would otherwise be taken for the next opening one. A fence that is never closed ends
    // the scan and its text is dropped.
    for (std::size_t at = markdown.find(fence); at != std::string::npos;) {
        const std::size_t eol = markdown.find('\n', at);
        const std::size_t end = markdown.find(fence, eol);
        if (eol == std::string::npos || end == std::string::npos) break;
        const std::string info = markdown.substr(at + fence.size(), eol - at - fence.size());
        const std::size_t space = info.find(' ');
        // For "```json Scoreboard.json" the line ends at 23, so info is the 20 characters after
        // the fence, the space is at 4, and the block gets the language "json" and the name
        // "Scoreboard.json". With no space, substr(0, npos) takes the whole info as the language.
        // The text keeps its last line end.
        blocks.push_back({info.substr(0, space),
                          space == std::string::npos ? "" : info.substr(space + 1),
                          markdown.substr(eol + 1, end - eol - 1)});
        at = markdown.find(fence, end + fence.size());
    }
    return blocks;
}

// The rows of the Markdown table that follows `heading`: each row's cells, header and rule
// left out.
std::vector<std::vector<std::string>> TableAfter(const std::string& markdown,
                                                 const std::string& heading) {
    std::vector<std::vector<std::string>> rows;
    std::size_t at = markdown.find(heading);
    if (at == std::string::npos) return rows;
    // From here on `at` is the line end before a row, and the bar behind it tells whether the
    // table goes on.
    at = markdown.find("\n|", at);
    bool header = true;
    while (at != std::string::npos && at + 1 < markdown.size() && markdown[at + 1] == '|') {
        const std::size_t end = markdown.find('\n', at + 1);
        const std::string line = markdown.substr(at + 1, end - at - 1);
        // A last row without a line end sets `at` to npos, which ends the loop after this row has
        // been handled.
        at = end;
        // The first row is the header. The rule below it is known only by its start, so it has to
        // be written "|---" with no space.
        if (header || line.starts_with("|---")) {
            header = false;
            continue;
        }
        std::vector<std::string> cells;
        // Starts behind the leading bar and cuts at each further one: "| `Button` | `text` |"
        // gives " `Button` " and " `text` ". What follows the last bar is no cell, and the blanks
        // stay, since NamesIn looks only between backticks.
        std::size_t from = 1;
        for (std::size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1) {
            cells.push_back(line.substr(from, bar - from));
        }
        rows.push_back(cells);
    }
    return rows;
}

// The names in backticks of a cell: `texture`, `OnBack` (not `"regular"` or `[x, y]`).
std::vector<std::string> NamesIn(const std::string& cell) {
    std::vector<std::string> names;
    for (std::size_t at = cell.find('`'); at != std::string::npos;) {
        const std::size_t end = cell.find('`', at + 1);
        if (end == std::string::npos) break;
        const std::string quoted = cell.substr(at + 1, end - at - 1);
        // The casts matter: a char of a UTF-8 text may be negative, which isalpha and isalnum
        // don't accept. An underscore, a dot or a quote anywhere makes the quoted text no name.
        const bool name = !quoted.empty() && std::isalpha(static_cast<unsigned char>(quoted[0])) &&
                          std::all_of(quoted.begin(), quoted.end(), [](char c) {
                              return std::isalnum(static_cast<unsigned char>(c)) != 0;
                          });
        if (name) names.push_back(quoted);
        at = cell.find('`', end + 1);
    }
    return names;
}

const std::string kDoc = std::string(FD_SOURCE_DIR) + "/docs/scenes.md";

TEST(ScenesDocTest, TheCodeSampleIsTheCompiledOne) {
    const std::string sample =
        ReadText(std::string(FD_SOURCE_DIR) + "/tests/docs/ScenesDocSample.h");
    const std::string begin = "// docs/scenes.md: begin\n";
    const std::size_t from = sample.find(begin);
    const std::size_t to = sample.find("// docs/scenes.md: end");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    std::string shown;
    // The document may split the sample over several cpp blocks; joined in their order they must
    // give the text between the two markers exactly.
    for (const Block& b : Blocks(ReadText(kDoc))) {
        if (b.language == "cpp") shown += b.text;
    }
    EXPECT_EQ(shown, sample.substr(from + begin.size(), to - from - begin.size()));
}

class ScenesDocFiles : public test::EngineFixture {};

TEST_F(ScenesDocFiles, TheSceneFilesShownAreLoadedAndBuilt) {
    test::TempDir dir;
    std::vector<std::string> files;
    for (const Block& b : Blocks(ReadText(kDoc))) {
        if (b.language != "json") continue;
        ASSERT_FALSE(b.name.empty()) << "a scene file shown without its name:\n" << b.text;
        std::filesystem::create_directories(
            std::filesystem::path(dir.path() + "/" + b.name).parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before the library reads it.
        std::ofstream(dir.path() + "/" + b.name) << b.text;
        files.push_back(b.name);
    }
    ASSERT_GE(files.size(), 2u);
    BehaviourCatalog catalog;
    docs::RegisterScoreboard(catalog);
    SceneLibrary scenes(dir.path(), catalog);
    // Names the file that failed and still checks the others.
    for (const std::string& f : files) EXPECT_NO_THROW(scenes.Check(f)) << f;

    GameObject& screen = *scenes.Build(engine, "Scoreboard.json").at(0);
    Step();
    auto& board = *screen.GetBehaviour<docs::Scoreboard>();
    EXPECT_EQ(board.title, "Best of three");
    EXPECT_EQ(board.cards.size(), 2u);
    // The reference set in the scene file must lead to the very object that is found by name, not
    // to one like it.
    EXPECT_EQ(board.pointsText.object().Get(), screen.Find("Points"));
    // The clicks go through the operations wired in the scene file. Adding two first makes the
    // reset visible, as the points would be 0 without it too.
    screen.Find("AddTwo")->GetBehaviour<Button>()->Click();
    EXPECT_EQ(board.points, 2);
    screen.Find("Reset")->GetBehaviour<Button>()->Click();
    EXPECT_EQ(board.points, 0);
    EXPECT_EQ(screen.Find("Cards/Raina/Caption")->GetBehaviour<Label>()->text, "Raina");
    EXPECT_FLOAT_EQ(screen.Find("Cards/Raina")->transform.localScale.x, 1.2f);
}

// Every name of the widgets' and the framework screens' tables is a setting or an operation
// of the behaviour of its row, as the game registers them.
TEST(ScenesDocTest, TheTablesNameWhatIsRegistered) {
    Log::SetEcho(false);
    test::TempDir dir;
    GameOptions options;
    options.dataDirectory = dir.path();
    Game game(options);
    const BehaviourCatalog& catalog = game.framework().behaviours();
    const std::string doc = ReadText(kDoc);
    int rows = 0;
    for (const char* heading :
         {"**Widgets**", "## The touch widgets", "## The framework's screens"}) {
        // A heading that isn't found gives no rows and so no failure here; the count of rows at
        // the end catches that.
        for (const auto& row : TableAfter(doc, heading)) {
            ASSERT_GE(row.size(), 2u);
            // The first cell must name exactly one behaviour; the names in the other cells are
            // looked up in that one.
            const std::vector<std::string> type = NamesIn(row[0]);
            ASSERT_EQ(type.size(), 1u) << row[0];
            const BehaviourType* registered = catalog.Find(type[0]);
            ASSERT_NE(registered, nullptr) << type[0];
            ++rows;
            for (std::size_t cell = 1; cell < row.size(); ++cell) {
                for (const std::string& name : NamesIn(row[cell])) {
                    // onClick is accepted in any row without a lookup. Other names may be either a
                    // setting or an operation.
                    const bool known = name == "onClick" ||
                                       registered->FindSetting(name) != nullptr ||
                                       registered->FindOperation(name) != nullptr;
                    EXPECT_TRUE(known) << heading << ": " << type[0] << " has no " << name;
                }
            }
        }
    }
    // Without a floor the test would pass with nothing checked once the headings or the table
    // format change.
    EXPECT_GE(rows, 10);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace fd
