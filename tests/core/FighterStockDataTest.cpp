/*
 * Tests the loader of the stock fighter file from both sides: the shipped JSON must give a
 * playable roster, and damaged input must be refused with a message that leads to the fault. The
 * table of bad data starts from the shipped document, breaks one thing in memory and passes the
 * text to ParseFighterStockData, so the file on disk stays as it is. The edits address fighters
 * and moves by index, so the expected messages depend on the roster order and the move layout of
 * the shipped file. StockDataError is the one exception these tests catch; another type would
 * escape and fail the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/FighterStockData.h"
#include "core/MoveGroups.h"
#include "platform/io/TestFiles.h"

namespace fd {
namespace {

using nlohmann::json;

// Points into the source tree, so the checks run on the shipped data itself and an edit to that
// file can break them.
const std::string kStockPath = std::string(FD_SOURCE_DIR) + "/data/fighters.json";

// Parses the file anew on each call, so a caller may damage its document without affecting
// another.
json StockJson() {
    return json::parse(test::ReadText(kStockPath));
}

TEST(FighterStockDataTest, ShipsTheTenFightersInRosterOrder) {
    const auto fighters = LoadFighterStockData(kStockPath);
    // Fatal on purpose: the loop uses one index for both lists, and the end of the test reads
    // fighters[9].
    ASSERT_EQ(fighters.size(), kRosterNames.size());
    std::set<std::string> descriptions;
    // Holds one total per fighter, compared exactly: two fighters whose normal hits add up to the
    // same sum collide here even if the single hits differ.
    std::set<float> attackSums;
    for (std::size_t i = 0; i < fighters.size(); ++i) {
        const FighterDefinition& f = fighters[i];
        SCOPED_TRACE(f.characterName);
        EXPECT_EQ(f.characterName, kRosterNames[i]);
        EXPECT_FALSE(f.description.empty());
        EXPECT_FALSE(f.selectionSound.empty());
        descriptions.insert(f.description);
        // These two assertions guard the divisors further down: one set of 15 moves yields twelve
        // normal hits and three special blows, hence the averages over 12 and 3.
        ASSERT_EQ(f.moveSets.size(), 1u);
        ASSERT_EQ(AttackMoveCount(f), kStockAttackMoves);
        EXPECT_NO_THROW(CheckMoveGroups(f));
        // Playable starting values around the fresh base stats.
        EXPECT_EQ(f.currentLevel, 1);
        EXPECT_GT(f.maxLevel, f.currentLevel);
        EXPECT_EQ(f.currentXP, 0.0f);
        EXPECT_GT(f.XPForNextLevel, 0.0f);
        EXPECT_EQ(f.fuseLevel, 1);
        EXPECT_GT(f.maxHP, f.lifePoints);
        float attack = 0.0f;
        float block = 0.0f;
        // The visitor takes the hit alone, while MoveGroupsTest passes one that also takes the
        // move index, so ForEachNormalAttackHit has to accept both forms.
        ForEachNormalAttackHit(f, [&](const Hit& h) {
            attack += h.hitDamage;
            block += h.blockDamage;
        });
        // The cap must lie strictly above the average hit. With twelve hits adding up to 1200, the
        // average is 100 and maxAttack has to exceed 100.
        EXPECT_GT(f.maxAttack, attack / 12.0f);
        // The toughness upgrade stays open at the start: the average block damage is positive.
        EXPECT_GT(block, 0.0f);
        EXPECT_GT(static_cast<float>(f.maxToughness), block / 12.0f);
        float special = 0.0f;
        std::size_t specials = 0;
        // Takes Damage and not Hit, because a special blow can be either a hit or a projectile.
        ForEachSpecialAttack(f, [&](const Damage& d) {
            special += d.hitDamage;
            ++specials;
        });
        EXPECT_EQ(specials, 3u);
        EXPECT_GT(f.maxSpecialAttackPower, special / 3.0f);
        attackSums.insert(attack);
    }
    // Choosing a fighter matters: no two share a description or a damage profile.
    EXPECT_EQ(descriptions.size(), fighters.size());
    EXPECT_EQ(attackSums.size(), fighters.size());
    // Move 13 is where Vodidav differs: his blow there is a projectile and the hit list is empty,
    // whereas the same slot of Zahak must have a hit.
    const auto& vodidav = fighters[9].moveSets[0].attackMoves;
    EXPECT_TRUE(vodidav[13].hits.empty());
    EXPECT_FALSE(vodidav[13].projectiles.empty());
}

// The temporary directory holds no such file, so loading fails at once. The message must contain
// the full path, not just the file name.
TEST(FighterStockDataTest, AMissingFileIsRefusedWithItsName) {
    test::TempDir dir;
    try {
        LoadFighterStockData(dir / "fighters.json");
        FAIL();
    } catch (const StockDataError& e) {
        EXPECT_NE(std::string(e.what()).find(dir / "fighters.json"), std::string::npos) << e.what();
    }
}

// One way to break the shipped document, with the refusal it must cause.
struct BadCase {
    const char* label;
    std::function<void(json&)> damage;
    const char* message;  // the whole message after "data/fighters.json: "
};

// The messages show how far reading got. Swapping fighters 3 and 4 is reported at 3, the first
// place that no longer matches, and a fighter without characterName is named by index alone. The
// numeric cases sit just past a limit: 2147483648 is one more than int32 holds, and 1e39 exceeds
// the largest float32, about 3.4e38.
TEST(FighterStockDataTest, BadDataIsRefusedNamingFighterAndField) {
    const BadCase cases[] = {
        {"projectile key missing",
         [](json& j) { j["fighters"][3]["attackMoves"][14].erase("projectiles"); },
         "fighter 3 \"Tania\": attackMoves[14].projectiles: missing"},
        {"special projectile empty",
         [](json& j) { j["fighters"][3]["attackMoves"][14]["projectiles"] = json::array(); },
         "fighter 3 \"Tania\": attackMoves[14].projectiles: missing: a special attack needs a "
         "first projectile"},
        {"Vodidav's second projectile",
         [](json& j) { j["fighters"][9]["attackMoves"][13]["projectiles"] = json::array(); },
         "fighter 9 \"Vodidav\": attackMoves[13].projectiles: missing: a special attack needs a "
         "first projectile"},
        {"special hit empty",
         [](json& j) { j["fighters"][0]["attackMoves"][13]["hits"] = json::array(); },
         "fighter 0 \"Zahak\": attackMoves[13].hits: missing: a special attack needs a first hit"},
        {"normal hit empty",
         [](json& j) { j["fighters"][5]["attackMoves"][0]["hits"] = json::array(); },
         "fighter 5 \"Tulip\": attackMoves[0].hits: missing: a normal attack needs a first hit"},
        {"field missing", [](json& j) { j["fighters"][2].erase("lifePoints"); },
         "fighter 2 \"Flins\": lifePoints: missing"},
        {"string for a number", [](json& j) { j["fighters"][2]["maxHP"] = "2000"; },
         "fighter 2 \"Flins\": maxHP: expected a whole number, found string"},
        {"fraction for a whole number", [](json& j) { j["fighters"][2]["maxHP"] = 20.5; },
         "fighter 2 \"Flins\": maxHP: expected a whole number, found a number with a fraction"},
        {"beyond int32", [](json& j) { j["fighters"][2]["maxHP"] = 2147483648LL; },
         "fighter 2 \"Flins\": maxHP: must be between -2147483648 and 2147483647, found "
         "2147483648"},
        {"impossible fuse level", [](json& j) { j["fighters"][2]["fuseLevel"] = 4; },
         "fighter 2 \"Flins\": fuseLevel: must be between 1 and 3, found 4"},
        {"zero threshold", [](json& j) { j["fighters"][2]["XPForNextLevel"] = 0; },
         "fighter 2 \"Flins\": XPForNextLevel: out of range: 0"},
        {"damage beyond float32",
         [](json& j) { j["fighters"][1]["attackMoves"][2]["hits"][0]["hitDamage"] = 1e39; },
         "fighter 1 \"Raina\": attackMoves[2].hits[0].hitDamage: out of range: 1e+39"},
        {"damage missing",
         [](json& j) { j["fighters"][1]["attackMoves"][2]["hits"][0].erase("blockDamage"); },
         "fighter 1 \"Raina\": attackMoves[2].hits[0].blockDamage: missing"},
        {"move name not a string", [](json& j) { j["fighters"][1]["attackMoves"][2]["name"] = 7; },
         "fighter 1 \"Raina\": attackMoves[2].name: expected a string, found a whole number"},
        {"too few moves", [](json& j) { j["fighters"][4]["attackMoves"].erase(14); },
         "fighter 4 \"Shakti\": attackMoves: expected 15 moves, found 14"},
        {"name out of order", [](json& j) { std::swap(j["fighters"][3], j["fighters"][4]); },
         "fighter 3 \"Shakti\": characterName: expected \"Tania\" at this place of the roster"},
        {"name in another case", [](json& j) { j["fighters"][9]["characterName"] = "vodidav"; },
         "fighter 9 \"vodidav\": characterName: expected \"Vodidav\" at this place of the roster"},
        {"name missing", [](json& j) { j["fighters"][6].erase("characterName"); },
         "fighter 6: characterName: missing"},
        {"bad colour", [](json& j) { j["fighters"][7]["color"] = "#12345g"; },
         "fighter 7 \"Imani\": color: not a hex colour: \"#12345g\""},
        {"nine fighters", [](json& j) { j["fighters"].erase(9); },
         "fighters: expected 10 fighters, found 9"},
        {"no fighters list", [](json& j) { j = json::object(); }, "fighters: missing"},
        {"not an object", [](json& j) { j = json::array(); },
         "top level: expected an object, found array"},
    };
    for (const BadCase& c : cases) {
        // A fresh copy for each case keeps the damage of one case out of the next.
        json j = StockJson();
        c.damage(j);
        try {
            ParseFighterStockData(j.dump(), "data/fighters.json");
            // Non-fatal, so a wrongly accepted case does not hide the results of the remaining
            // ones.
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const StockDataError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("data/fighters.json: ") + c.message)
                << c.label;
        }
    }
}

TEST(FighterStockDataTest, MalformedJsonIsRefusedWithItsLine) {
    std::string truncated = test::ReadText(kStockPath);
    // Half of the text ends before the outermost object is closed, so it cannot be valid JSON. The
    // line of the error varies with the file's length, which is why the expected message stops
    // after "line ".
    truncated.resize(truncated.size() / 2);
    // These inputs are raw text because a json object cannot hold a key twice or lack a comma;
    // editing a parsed document could not produce them.
    const struct {
        std::string text;
        std::string message;  // what follows "data/fighters.json: not valid JSON: "
    } cases[] = {
        {truncated, "line "},
        {"{\"fighters\": [],\n \"poses\": {},\n \"fighters\": []}",
         "line 3: \"fighters\" is given twice (first on line 1)"},
        {"{\"fighters\": [1 2]}", "line 1: expected ',' or ']'"},
    };
    for (const auto& c : cases) {
        try {
            ParseFighterStockData(c.text, "data/fighters.json");
            ADD_FAILURE() << c.text.substr(0, 40) << ": accepted";
        } catch (const StockDataError& e) {
            // rfind with position 0 looks for a match at the very start, so this is a prefix test
            // and the rest of the message may vary.
            EXPECT_EQ(
                std::string(e.what()).rfind("data/fighters.json: not valid JSON: " + c.message, 0),
                0u)
                << e.what();
        }
    }
}

TEST(FighterStockDataTest, ColoursReadAsHex) {
    json j = StockJson();
    j["fighters"][0]["color"] = "#FF000080";
    j["fighters"][1]["color"] = "#00ff7f";
    // The second argument just labels error messages; no file called "x" is opened.
    const auto fighters = ParseFighterStockData(j.dump(), "x");
    // Eight digits carry alpha last: 80 is 128, giving 128/255. Six digits leave alpha at 1, and
    // lower-case digits such as 7f (127) are accepted.
    EXPECT_EQ(fighters[0].color, (Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(fighters[1].color, (Color{0.0f, 1.0f, 127.0f / 255.0f, 1.0f}));
}

}  // namespace
}  // namespace fd
