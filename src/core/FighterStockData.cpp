/*
 * Turns the stock JSON text into checked FighterDefinition values, or throws StockDataError at the
 * first problem found. Both public functions end in ReadStockData, which parses the text, checks
 * the outer shape, reads the shared poses and then passes each entry to ReadFighter with its
 * roster index. A Where travels down with them and holds the start of the error message, so a
 * helper needs to know only the field it is reading. ReadFighter fills in the plain fields, then
 * the move set, and checks the move groups last because they look into that set.
 */
#include "core/FighterStockData.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/MoveGroups.h"
#include "platform/framework/FighterLook.h"
#include "platform/io/DataFile.h"
#include "platform/io/File.h"
#include "platform/scene/SceneValue.h"

namespace fd {

namespace {

// Builds "<source>: fighter N "Name": <field>: <problem>" messages.
class Where {
  public:
    explicit Where(std::string prefix) : prefix_(std::move(prefix)) {}
    // Callers use a pointer or value right after the check that calls this, with no else branch,
    // so it must never return.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw StockDataError(prefix_ + field + ": " + problem);
    }
    // Runs before the entry has been checked, so the name is added only when it can be read;
    // otherwise the zero-based index alone identifies the fighter.
    Where Fighter(std::size_t index, const SceneValue& fighter) const {
        std::string p = prefix_ + "fighter " + std::to_string(index);
        if (fighter.isObject()) {
            const SceneValue* name = fighter.Find("characterName");
            if (name != nullptr && name->isString())
                p += " \"" + std::string(name->string()) + "\"";
        }
        return Where(p + ": ");
    }

  private:
    std::string prefix_;
};

// A number as the file would write it: whole numbers without a fraction, others in their
// shortest form ("1e+39", "0.5").
std::string NumberText(const SceneValue& v) {
    const double d = v.number();
    char text[32];
    std::to_chars_result r{};
    // 9.2e18 lies just below the int64 limit of about 9.223e18, so the cast is defined; larger
    // whole numbers take the shortest form instead.
    if (v.isIntegral() && std::fabs(d) < 9.2e18) {
        r = std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(d));
    } else {
        r = std::to_chars(text, text + sizeof text, d);
    }
    // to_chars writes no terminating null, so the end comes from r.ptr.
    return std::string(text, r.ptr);
}

// `path` is only the text put before the key in a message, with its trailing dot, as in
// "attackMoves[2].hits[0]."; it is empty for a fighter's own fields.
const SceneValue& Field(const Where& where, const SceneValue& object, const std::string& path,
                        const char* key) {
    const SceneValue* v = object.Find(key);
    if (v == nullptr) where.Fail(path + key, "missing");
    return *v;
}

// An empty string is accepted; only a missing key or another type is refused.
std::string ReadString(const Where& where, const SceneValue& object, const char* key) {
    const SceneValue& v = Field(where, object, "", key);
    if (!v.isString()) where.Fail(key, std::string("expected a string, found ") + v.foundName());
    return std::string(v.string());
}

std::int32_t ReadInt(const Where& where, const SceneValue& object, const char* key,
                     std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                     std::int32_t max = std::numeric_limits<std::int32_t>::max()) {
    const SceneValue& v = Field(where, object, "", key);
    if (!v.isIntegral()) {
        where.Fail(key, std::string("expected a whole number, found ") + v.foundName());
    }
    const double d = v.number();
    // A double holds each int32 exactly, so the bounds compare without rounding. The check must
    // come before the cast, which is undefined for values outside int32; written as a negation, it
    // refuses NaN too.
    if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max))) {
        where.Fail(key, "must be between " + std::to_string(min) + " and " + std::to_string(max) +
                            ", found " + NumberText(v));
    }
    return static_cast<std::int32_t>(d);
}

float ReadFloat(const Where& where, const SceneValue& object, const std::string& path,
                const char* key, float min = -FLT_MAX) {
    const SceneValue& v = Field(where, object, path, key);
    if (!v.isNumber()) {
        where.Fail(path + key, std::string("expected a number, found ") + v.foundName());
    }
    const double d = v.number();
    // Compared as a double, before narrowing: 1e39 is a finite double but exceeds FLT_MAX, about
    // 3.4e38, and is refused here.
    if (!std::isfinite(d) || d > FLT_MAX || d < static_cast<double>(min)) {
        where.Fail(path + key, "out of range: " + NumberText(v));
    }
    return static_cast<float>(d);
}

// `movePath()` spells the move's path, only for a message.
template <typename Blow, typename Path>
std::vector<Blow> ReadBlows(const Where& where, const SceneValue& move, const Path& movePath,
                            const char* key) {
    // An empty array passes and gives no blows; CheckGroupMoves later decides which moves need
    // one.
    const SceneValue* list = move.Find(key);
    if (list == nullptr || !list->isArray()) {
        const std::string path = movePath() + "." + key;
        if (list == nullptr) where.Fail(path, "missing");
        where.Fail(path, std::string("expected an array, found ") + list->foundName());
    }
    // A damage that reads as a float32; the others are refused below, with their paths.
    auto damage = [](const SceneValue* v) {
        return v != nullptr && v->isNumber() && std::isfinite(v->number()) &&
               std::fabs(v->number()) <= FLT_MAX;
    };
    std::vector<Blow> blows;
    blows.reserve(list->items().size());
    for (std::size_t i = 0; i < list->items().size(); ++i) {
        const SceneValue& item = list->items()[i];
        const SceneValue* hit = item.Find("hitDamage");
        const SceneValue* block = item.Find("blockDamage");
        if (!item.isObject() || !damage(hit) || !damage(block)) {
            const std::string at = movePath() + "." + key + "[" + std::to_string(i) + "]";
            if (!item.isObject()) {
                where.Fail(at, std::string("expected an object, found ") + item.foundName());
            }
            // These calls are made to throw, not for their results. damage() and ReadFloat with
            // its default minimum accept the same numbers, so one of the two fails here and names
            // the field. If their rules drifted apart, control could reach the lines below with a
            // null `hit` or `block`.
            ReadFloat(where, item, at + ".", "hitDamage");
            ReadFloat(where, item, at + ".", "blockDamage");
        }
        Blow b;
        b.hitDamage = static_cast<float>(hit->number());
        b.blockDamage = static_cast<float>(block->number());
        blows.push_back(b);
    }
    return blows;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color ReadColor(const Where& where, const SceneValue& object) {
    const std::string text = ReadString(where, object, "color");
    // The length is tested first, so text[0] exists when it is read.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        where.Fail("color", "expected \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
    }
    // Alpha stays 1 when the text has only six digits.
    float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters give i = 0 to 2, nine give 0 to 3, so the pair at 1 + 2i and 2 + 2i is
    // always inside the text. "#FF8000" becomes 1, 128 / 255 (about 0.502), 0 and alpha 1.
    for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        const int hi = HexDigit(text[1 + 2 * i]);
        const int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) where.Fail("color", "not a hex colour: \"" + text + "\"");
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

// The group's ranges are half-open indices into the first move set, used without a bounds check.
// The set must therefore be in `f` already, and the ranges must stay within its kStockAttackMoves
// moves.
void CheckGroupMoves(const Where& where, const FighterDefinition& f, const MoveGroup& group,
                     const char* groupName) {
    const auto& moves = f.moveSets.front().attackMoves;
    for (std::size_t i = group.hitsBegin; i < group.hitsEnd; ++i) {
        if (moves[i].hits.empty()) {
            where.Fail("attackMoves[" + std::to_string(i) + "].hits",
                       std::string("missing: a ") + groupName + " needs a first hit");
        }
    }
    for (std::size_t i = group.projectilesBegin; i < group.projectilesEnd; ++i) {
        if (moves[i].projectiles.empty()) {
            where.Fail("attackMoves[" + std::to_string(i) + "].projectiles",
                       std::string("missing: a ") + groupName + " needs a first projectile");
        }
    }
}

FighterDefinition ReadFighter(const Where& where, const SceneValue& v, std::size_t index,
                              const std::shared_ptr<const FighterPoses>& poses) {
    if (!v.isObject()) where.Fail("", std::string("expected an object, found ") + v.foundName());
    FighterDefinition f;
    f.characterName = ReadString(where, v, "characterName");
    // The index is in range because ReadStockData has compared the number of fighters with the
    // roster first.
    if (f.characterName != kRosterNames[index]) {
        where.Fail("characterName", "expected \"" + std::string(kRosterNames[index]) +
                                        "\" at this place of the roster");
    }
    f.description = ReadString(where, v, "description");
    f.selectionSound = ReadString(where, v, "selectionSound");
    f.color = ReadColor(where, v);
    // Parsed after the name and colour, which it takes as input. The figure's own error type is
    // turned into a StockDataError that names the fighter. `poses` may be null here, when the
    // document has none.
    if (const SceneValue* figure = v.Find("figure")) {
        try {
            auto look = std::make_shared<FighterLook>(
                FighterLook::Parse(*figure, f.characterName, f.color));
            look->poses = poses;
            f.figure = std::move(look);
        } catch (const FigureDataError& e) {
            where.Fail(e.field(), e.why());
        }
    }
    f.lifePoints = ReadInt(where, v, "lifePoints", 1);
    f.currentLevel = ReadInt(where, v, "currentLevel", 1);
    // The level just read is the lower bound, so the order matters: currentLevel 5 with maxLevel 3
    // is refused as not between 5 and 2147483647.
    f.maxLevel = ReadInt(where, v, "maxLevel", f.currentLevel);
    f.currentXP = ReadFloat(where, v, "", "currentXP", 0.0f);
    // FLT_MIN is the smallest normal positive float, so zero and negative values are refused.
    f.XPForNextLevel = ReadFloat(where, v, "", "XPForNextLevel", FLT_MIN);
    f.fuseLevel = ReadInt(where, v, "fuseLevel", 1, 3);
    // Fields read without a bound accept the whole int32 range, negatives included; the costs
    // start at 0.
    f.overall = ReadInt(where, v, "overall");
    f.energyNeededToFuse = ReadInt(where, v, "energyNeededToFuse", 0);
    f.maxAttack = ReadInt(where, v, "maxAttack");
    f.maxToughness = ReadInt(where, v, "maxToughness");
    f.maxHP = ReadInt(where, v, "maxHP");
    f.maxSpecialAttackPower = ReadInt(where, v, "maxSpecialAttackPower");
    f.goldNeededToUpgradeAttack = ReadInt(where, v, "goldNeededToUpgradeAttack", 0);
    f.goldNeededToUpgradeSpecialAttack = ReadInt(where, v, "goldNeededToUpgradeSpecialAttack", 0);
    f.goldNeededToUpgradeToughness = ReadInt(where, v, "goldNeededToUpgradeToughness", 0);
    f.goldNeededToUpgradeHP = ReadInt(where, v, "goldNeededToUpgradeHP", 0);

    const SceneValue& moves = Field(where, v, "", "attackMoves");
    if (!moves.isArray()) {
        where.Fail("attackMoves", std::string("expected an array, found ") + moves.foundName());
    }
    if (moves.items().size() != kStockAttackMoves) {
        where.Fail("attackMoves", "expected " + std::to_string(kStockAttackMoves) +
                                      " moves, found " + std::to_string(moves.items().size()));
    }
    MoveSet set;
    set.attackMoves.reserve(kStockAttackMoves);
    for (std::size_t i = 0; i < moves.items().size(); ++i) {
        // A callable rather than a string, so that moves without errors build no path text.
        const auto path = [i] { return "attackMoves[" + std::to_string(i) + "]"; };
        const SceneValue& m = moves.items()[i];
        if (!m.isObject())
            where.Fail(path(), std::string("expected an object, found ") + m.foundName());
        AttackMove move;
        const SceneValue* name = m.Find("name");
        if (name == nullptr) where.Fail(path() + ".name", "missing");
        if (!name->isString()) {
            where.Fail(path() + ".name",
                       std::string("expected a string, found ") + name->foundName());
        }
        move.name = name->string();
        move.hits = ReadBlows<Hit>(where, m, path, "hits");
        move.projectiles = ReadBlows<Projectile>(where, m, path, "projectiles");
        set.attackMoves.push_back(std::move(move));
    }
    // Must precede the group checks, which read f.moveSets.front().
    f.moveSets.push_back(std::move(set));
    CheckGroupMoves(where, f, NormalAttackGroup(f), "normal attack");
    CheckGroupMoves(where, f, SpecialAttackGroup(f), "special attack");
    return f;
}

std::vector<FighterDefinition> ReadStockData(std::string text, const std::string& sourceName) {
    const Where top(sourceName + ": ");
    // Declared outside the try block because `doc` and the values found below refer into it until
    // the function returns.
    SceneDocument document;
    try {
        document = ParseSceneText(std::move(text), sourceName);
    } catch (const SceneError& e) {
        std::string why = e.why();
        // Drops the parser's 16-character prefix, since the new message already says "not valid
        // JSON".
        if (why.starts_with("malformed JSON: ")) why.erase(0, 16);
        throw StockDataError(sourceName + ": not valid JSON: line " + std::to_string(e.line()) +
                             ": " + why);
    }
    const SceneValue& doc = document.root();
    if (!doc.isObject())
        top.Fail("top level", std::string("expected an object, found ") + doc.foundName());
    const SceneValue& fighters = Field(top, doc, "", "fighters");
    if (!fighters.isArray()) {
        top.Fail("fighters", std::string("expected an array, found ") + fighters.foundName());
    }
    // Guards the roster lookup in ReadFighter: an eleventh entry would index past kRosterNames.
    if (fighters.items().size() != kRosterNames.size()) {
        top.Fail("fighters", "expected " + std::to_string(kRosterNames.size()) +
                                 " fighters, found " + std::to_string(fighters.items().size()));
    }
    // How the figures move, shared by all of them.
    std::shared_ptr<const FighterPoses> poses;
    // Without "poses" the pointer stays null and reading goes on. An error here names the file but
    // no fighter, as the poses belong to none.
    if (const SceneValue* found = doc.Find("poses")) {
        try {
            poses = std::make_shared<const FighterPoses>(FighterPoses::Parse(*found));
        } catch (const FigureDataError& e) {
            top.Fail(e.field(), e.why());
        }
    }
    std::vector<FighterDefinition> out;
    out.reserve(fighters.items().size());
    for (std::size_t i = 0; i < fighters.items().size(); ++i) {
        const SceneValue& f = fighters.items()[i];
        // The first bad fighter ends the load by exception, so a caller never gets a partial
        // roster.
        out.push_back(ReadFighter(top.Fighter(i, f), f, i, poses));
    }
    return out;
}

}  // namespace

std::vector<FighterDefinition> ParseFighterStockData(std::string_view text,
                                                     const std::string& sourceName) {
    // Copied because the reader takes ownership of its text and moves it into the parser.
    return ReadStockData(std::string(text), sourceName);
}

std::vector<FighterDefinition> LoadFighterStockData(const std::string& path) {
    std::string text;
    try {
        text = ReadDataFile(path);
    } catch (const IoError& e) {
        // Read errors are rethrown as StockDataError, so a caller can catch one type for
        // unreadable and for invalid data.
        throw StockDataError(std::string("fighter stock data unreadable: ") + e.what());
    }
    return ReadStockData(std::move(text), path);
}

}  // namespace fd
