#include "core/FighterStockData.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/MoveGroups.h"
#include "platform/framework/FighterLook.h"
#include "platform/io/DataFile.h"
#include "platform/io/File.h"

namespace fd {

namespace {

using nlohmann::json;

// Builds "<source>: fighter N "Name": <field>: <problem>" messages.
class Where {
  public:
    explicit Where(std::string prefix) : prefix_(std::move(prefix)) {}
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw StockDataError(prefix_ + field + ": " + problem);
    }
    Where Fighter(std::size_t index, const json& fighter) const {
        std::string p = prefix_ + "fighter " + std::to_string(index);
        if (fighter.is_object()) {
            const auto it = fighter.find("characterName");
            if (it != fighter.end() && it->is_string()) p += " \"" + it->get<std::string>() + "\"";
        }
        return Where(p + ": ");
    }

  private:
    std::string prefix_;
};

const char* TypeName(const json& v) {
    if (v.is_number_integer()) return "a whole number";
    if (v.is_number()) return "a number with a fraction";
    return v.type_name();
}

const json& Field(const Where& where, const json& object, const std::string& path,
                  const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) where.Fail(path + key, "missing");
    return *it;
}

std::string ReadString(const Where& where, const json& object, const char* key) {
    const json& v = Field(where, object, "", key);
    if (!v.is_string()) where.Fail(key, std::string("expected a string, found ") + TypeName(v));
    return v.get<std::string>();
}

std::int32_t ReadInt(const Where& where, const json& object, const char* key,
                     std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                     std::int32_t max = std::numeric_limits<std::int32_t>::max()) {
    const json& v = Field(where, object, "", key);
    if (!v.is_number_integer()) {
        where.Fail(key, std::string("expected a whole number, found ") + TypeName(v));
    }
    // Non-negative literals arrive unsigned and may not fit an int64.
    const bool fits =
        !(v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t{1} << 62) &&
        v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
    if (!fits) {
        where.Fail(key, "must be between " + std::to_string(min) + " and " + std::to_string(max) +
                            ", found " + v.dump());
    }
    return static_cast<std::int32_t>(v.get<std::int64_t>());
}

float ReadFloat(const Where& where, const json& object, const std::string& path, const char* key,
                float min = -FLT_MAX) {
    const json& v = Field(where, object, path, key);
    if (!v.is_number()) {
        where.Fail(path + key, std::string("expected a number, found ") + TypeName(v));
    }
    const double d = v.get<double>();
    if (!std::isfinite(d) || d > FLT_MAX || d < static_cast<double>(min)) {
        where.Fail(path + key, "out of range: " + v.dump());
    }
    return static_cast<float>(d);
}

template <typename Blow>
std::vector<Blow> ReadBlows(const Where& where, const json& move, const std::string& movePath,
                            const char* key) {
    const std::string path = movePath + "." + key;
    const json& list = Field(where, move, movePath + ".", key);
    if (!list.is_array())
        where.Fail(path, std::string("expected an array, found ") + TypeName(list));
    std::vector<Blow> blows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) {
            where.Fail(at, std::string("expected an object, found ") + TypeName(list[i]));
        }
        Blow b;
        b.hitDamage = ReadFloat(where, list[i], at + ".", "hitDamage");
        b.blockDamage = ReadFloat(where, list[i], at + ".", "blockDamage");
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

Color ReadColor(const Where& where, const json& object) {
    const std::string text = ReadString(where, object, "color");
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        where.Fail("color", "expected \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
    }
    float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        const int hi = HexDigit(text[1 + 2 * i]);
        const int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) where.Fail("color", "not a hex colour: \"" + text + "\"");
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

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

FighterDefinition ReadFighter(const Where& where, const json& v, std::size_t index,
                              const std::shared_ptr<const FighterPoses>& poses) {
    if (!v.is_object()) where.Fail("", std::string("expected an object, found ") + TypeName(v));
    FighterDefinition f;
    f.characterName = ReadString(where, v, "characterName");
    if (f.characterName != kRosterNames[index]) {
        where.Fail("characterName", "expected \"" + std::string(kRosterNames[index]) +
                                        "\" at this place of the roster");
    }
    f.description = ReadString(where, v, "description");
    f.selectionSound = ReadString(where, v, "selectionSound");
    f.color = ReadColor(where, v);
    if (const auto figure = v.find("figure"); figure != v.end()) {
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
    f.maxLevel = ReadInt(where, v, "maxLevel", f.currentLevel);
    f.currentXP = ReadFloat(where, v, "", "currentXP", 0.0f);
    f.XPForNextLevel = ReadFloat(where, v, "", "XPForNextLevel", FLT_MIN);
    f.fuseLevel = ReadInt(where, v, "fuseLevel", 1, 3);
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

    const json& moves = Field(where, v, "", "attackMoves");
    if (!moves.is_array()) {
        where.Fail("attackMoves", std::string("expected an array, found ") + TypeName(moves));
    }
    if (moves.size() != kStockAttackMoves) {
        where.Fail("attackMoves", "expected " + std::to_string(kStockAttackMoves) +
                                      " moves, found " + std::to_string(moves.size()));
    }
    MoveSet set;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string path = "attackMoves[" + std::to_string(i) + "]";
        const json& m = moves[i];
        if (!m.is_object())
            where.Fail(path, std::string("expected an object, found ") + TypeName(m));
        AttackMove move;
        const json& name = Field(where, m, path + ".", "name");
        if (!name.is_string()) {
            where.Fail(path + ".name", std::string("expected a string, found ") + TypeName(name));
        }
        move.name = name.get<std::string>();
        move.hits = ReadBlows<Hit>(where, m, path, "hits");
        move.projectiles = ReadBlows<Projectile>(where, m, path, "projectiles");
        set.attackMoves.push_back(std::move(move));
    }
    f.moveSets.push_back(std::move(set));
    CheckGroupMoves(where, f, NormalAttackGroup(f), "normal attack");
    CheckGroupMoves(where, f, SpecialAttackGroup(f), "special attack");
    return f;
}

}  // namespace

std::vector<FighterDefinition> ParseFighterStockData(std::string_view text,
                                                     const std::string& sourceName) {
    const Where top(sourceName + ": ");
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        throw StockDataError(sourceName + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object())
        top.Fail("top level", std::string("expected an object, found ") + TypeName(doc));
    const json& fighters = Field(top, doc, "", "fighters");
    if (!fighters.is_array()) {
        top.Fail("fighters", std::string("expected an array, found ") + TypeName(fighters));
    }
    if (fighters.size() != kRosterNames.size()) {
        top.Fail("fighters", "expected " + std::to_string(kRosterNames.size()) +
                                 " fighters, found " + std::to_string(fighters.size()));
    }
    // How the figures move, shared by all of them.
    std::shared_ptr<const FighterPoses> poses;
    if (const auto found = doc.find("poses"); found != doc.end()) {
        try {
            poses = std::make_shared<const FighterPoses>(FighterPoses::Parse(*found));
        } catch (const FigureDataError& e) {
            top.Fail(e.field(), e.why());
        }
    }
    std::vector<FighterDefinition> out;
    out.reserve(fighters.size());
    for (std::size_t i = 0; i < fighters.size(); ++i) {
        out.push_back(ReadFighter(top.Fighter(i, fighters[i]), fighters[i], i, poses));
    }
    return out;
}

std::vector<FighterDefinition> LoadFighterStockData(const std::string& path) {
    std::string text;
    try {
        text = ReadDataFile(path);
    } catch (const IoError& e) {
        throw StockDataError(std::string("fighter stock data unreadable: ") + e.what());
    }
    return ParseFighterStockData(text, path);
}

}  // namespace fd
