#include "SaveTool.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

#include "core/SaveRecords.h"
#include "platform/io/File.h"
#include "platform/io/FileJournal.h"
#include "platform/io/PrintableText.h"
#include "platform/io/SaveFolder.h"

namespace fd {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: fightdeck save show FILE | fightdeck save write JSON_FILE OUT";

// A JSON document that does not describe a save file.
class ShapeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The largest JSON document read: `save show` prints a roster's record in about six times
// the bytes it takes in the file, so every file the game reads can be shown, edited and
// written back.
constexpr std::size_t kMaxJsonBytes = 8 * kMaxSaveFileBytes;

Json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Whole values print without a fraction; 2^53 keeps them exact in the JSON's doubles.
    if (f == std::trunc(f) && std::fabs(f) < 9007199254740992.0f && !(f == 0 && std::signbit(f))) {
        return static_cast<std::int64_t>(f);
    }
    // The shortest text that reads back as this float, as a double that prints the same way.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

Json ToJson(const GameCurrency& wallet) {
    Json j;
    j["type"] = "GameCurrency";
    j["gold"] = wallet.gold;
    j["energy"] = wallet.energy;
    return j;
}

// Written record by record, so that the output never stands whole in memory.
void WriteJson(std::ostream& out, const CharacterList& roster) {
    Json head;
    head["type"] = "CharacterList";
    head["capacity"] = roster.capacity;
    head["version"] = roster.version;
    std::string text = head.dump();
    text.pop_back();  // the closing brace: the records follow
    out << text << ",\"characters\":[";
    bool first = true;
    for (const Characters& c : roster.characterList) {
        Json r;
        r["characterName"] = c.characterName ? Json(*c.characterName) : Json(nullptr);
        for (const CharacterField& f : CharacterNumberFields()) {
            r[std::string(f.name)] =
                f.int32 != nullptr ? Json(c.*f.int32) : FloatToJson(c.*f.single);
        }
        if (!first) out << ',';
        first = false;
        out << r.dump();
    }
    out << "]}";
}

void WriteJson(std::ostream& out, const GameCurrency& wallet) {
    out << ToJson(wallet).dump();
}

// What a value is, for a message: a number or literal as written, a string or container by
// its kind only, so that no message grows with the document.
std::string Found(const Json& v) {
    switch (v.type()) {
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return v.dump();
    }
}

std::string Where(const std::string& context, std::string_view member) {
    return context.empty() ? "member '" + std::string(member) + "'"
                           : context + ": member '" + std::string(member) + "'";
}

// A roster record's members by name: characterName, then the numbers.
std::span<const std::string_view> RecordMemberNames() {
    static const std::vector<std::string_view> kNames = [] {
        std::vector<std::string_view> names = {"characterName"};
        for (const CharacterField& f : CharacterNumberFields()) names.push_back(f.name);
        return names;
    }();
    return kNames;
}

// Refuses missing and unexpected members.
void RequireMembers(const Json& object, std::span<const std::string_view> required,
                    std::span<const std::string_view> optional, const std::string& context) {
    if (!object.is_object()) {
        throw ShapeError((context.empty() ? std::string("the document") : context) +
                         " must be a JSON object, found " + Found(object));
    }
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (auto name : required) known = known || key == name;
        for (auto name : optional) known = known || key == name;
        if (!known) throw ShapeError(Where(context, key) + " is not expected");
    }
    for (auto name : required) {
        if (!object.contains(name)) throw ShapeError(Where(context, name) + " is missing");
    }
}

std::int32_t Int32Of(const Json& object, std::string_view name, const std::string& context) {
    const Json& v = object.at(name);
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)) {
            return static_cast<std::int32_t>(v.get<std::uint64_t>());
        }
    } else if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n >= kMin && n <= kMax) return static_cast<std::int32_t>(n);
    } else {
        throw ShapeError(Where(context, name) + " must be an integer, found " + Found(v));
    }
    throw ShapeError(Where(context, name) + " is out of the int32 range: " + Found(v));
}

float FloatOf(const Json& object, std::string_view name, const std::string& context) {
    const Json& v = object.at(name);
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    if (!v.is_number()) {
        throw ShapeError(Where(context, name) +
                         " must be a number, \"NaN\", \"Infinity\" or \"-Infinity\", found " +
                         Found(v));
    }
    const double d = v.get<double>();
    // Up to the midpoint between the largest float and 2^128 a number rounds to the largest
    // float (the shortest text of the largest float reads back just above it); beyond, it is
    // out of range.
    constexpr double kLargest = std::numeric_limits<float>::max();
    constexpr double kMidpoint = 3.4028235677973366e38;  // 2^128 - 2^103
    if (!std::isfinite(d) || std::fabs(d) >= kMidpoint) {
        throw ShapeError(Where(context, name) + " is out of the float32 range: " + Found(v));
    }
    if (std::fabs(d) > kLargest) return static_cast<float>(std::copysign(kLargest, d));
    return static_cast<float>(d);
}

void RequireType(const Json& j, std::string_view type) {
    if (j.at("type") != type)
        throw ShapeError("member 'type' must be \"" + std::string(type) + "\"");
}

GameCurrency WalletFromJson(const Json& j) {
    static constexpr std::string_view kWallet[] = {"type", "gold", "energy"};
    RequireMembers(j, kWallet, {}, "");
    RequireType(j, "GameCurrency");
    return {Int32Of(j, "gold", ""), Int32Of(j, "energy", "")};
}

Characters RecordFromJson(const Json& r, const std::string& context) {
    RequireMembers(r, RecordMemberNames(), {}, context);
    Characters c;
    const Json& name = r.at("characterName");
    if (name.is_string()) {
        c.characterName = name.get<std::string>();
    } else if (!name.is_null()) {
        throw ShapeError(Where(context, "characterName") + " must be a string or null, found " +
                         Found(name));
    }
    for (const CharacterField& f : CharacterNumberFields()) {
        if (f.int32 != nullptr) {
            c.*f.int32 = Int32Of(r, f.name, context);
        } else {
            c.*f.single = FloatOf(r, f.name, context);
        }
    }
    return c;
}

// The roster's top-level members; its records were read already, one by one.
CharacterList RosterFromJson(const Json& j, std::vector<Characters> records) {
    static constexpr std::string_view kRoster[] = {"type", "characters"};
    static constexpr std::string_view kRosterOptional[] = {"capacity", "version"};
    RequireMembers(j, kRoster, kRosterOptional, "");
    RequireType(j, "CharacterList");
    const Json& list = j.at("characters");
    if (!list.is_array()) {
        throw ShapeError("member 'characters' must be an array, found " + Found(list));
    }
    CharacterList roster;
    roster.characterList = std::move(records);
    if (roster.characterList.size() >
        static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw ShapeError("too many characters");
    }
    const auto count = static_cast<std::int32_t>(roster.characterList.size());
    if (j.contains("capacity")) {
        roster.capacity = Int32Of(j, "capacity", "");
        if (roster.capacity < count) {
            throw ShapeError("member 'capacity' (" + std::to_string(roster.capacity) +
                             ") must be at least the number of characters (" +
                             std::to_string(count) + ")");
        }
    }
    if (j.contains("version")) roster.version = Int32Of(j, "version", "");
    return roster;
}

// Reads the document without recursion, refusing what no save file's JSON holds: a member
// given twice in one object (which a parser would otherwise settle silently, keeping one of
// the values), nesting deeper than kMaxDepth, more than kMaxMembers members in one object, a
// string longer than all the names of a roster may take. The
// roster's records are turned into Characters as each one ends, so memory grows with the
// records, not with the text, and each record is looked at once.
class SaveJsonReader : public nlohmann::json_sax<Json> {
  public:
    static constexpr std::size_t kMaxDepth = 16;
    static constexpr std::size_t kMaxMembers = 64;

    Json root;
    std::vector<Characters> records;

    bool null() override { return Value(nullptr); }
    bool boolean(bool v) override { return Value(v); }
    bool number_integer(number_integer_t v) override { return Value(v); }
    bool number_unsigned(number_unsigned_t v) override { return Value(v); }
    bool number_float(number_float_t v, const string_t&) override { return Value(v); }
    bool string(string_t& v) override {
        // The longest string a save file's JSON needs is a record's name, within the budget of
        // all the names.
        if (v.size() > kMaxRosterNameBytes) {
            throw ShapeError("a string longer than " + std::to_string(kMaxRosterNameBytes) +
                             " bytes");
        }
        return Value(std::move(v));
    }
    bool binary(binary_t&) override { throw ShapeError("binary values are not JSON"); }

    bool start_object(std::size_t) override {
        Json* object = nullptr;
        if (InRecords()) {
            record_ = Json::object();
            object = &record_;
        } else {
            object = Place(Json::object());
        }
        Push(object, false);
        return true;
    }
    bool key(string_t& name) override {
        Frame& top = stack_.back();
        if (top.keys.size() == kMaxMembers) {
            throw ShapeError("an object with more than " + std::to_string(kMaxMembers) +
                             " members");
        }
        if (!top.keys.insert(name).second) {
            throw ShapeError("member '" + name + "' appears twice in one object");
        }
        key_ = std::move(name);
        return true;
    }
    bool end_object() override {
        const bool record = stack_.back().value == &record_;
        stack_.pop_back();
        if (record) AddRecord(record_);
        return true;
    }
    bool start_array(std::size_t) override {
        if (InRecords()) {
            throw ShapeError(RecordContext() + " must be a JSON object, found an array");
        }
        const bool roster = stack_.size() == 1 && key_ == "characters";
        Push(Place(Json::array()), roster);
        return true;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        throw ShapeError(e.what());
    }

  private:
    struct Frame {
        Json* value;
        bool records;
        std::set<std::string> keys;
    };

    bool InRecords() const { return !stack_.empty() && stack_.back().records; }
    std::string RecordContext() const {
        return "characters[" + std::to_string(records.size()) + "]";
    }

    void Push(Json* value, bool roster) {
        if (stack_.size() == kMaxDepth) {
            throw ShapeError("the document nests deeper than " + std::to_string(kMaxDepth) +
                             " levels");
        }
        stack_.push_back({value, roster, {}});
    }
    // Where a new value goes: the root, the end of an array, or the member just named.
    Json* Place(Json value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& into = *stack_.back().value;
        if (into.is_array()) {
            into.push_back(std::move(value));
            return &into.back();
        }
        Json& slot = into[key_];
        slot = std::move(value);
        return &slot;
    }
    bool Value(Json value) {
        if (InRecords()) {
            AddRecord(value);
        } else {
            Place(std::move(value));
        }
        return true;
    }
    void AddRecord(const Json& r);

    std::vector<Frame> stack_;
    std::string key_;
    Json record_;
};

void SaveJsonReader::AddRecord(const Json& r) {
    records.push_back(RecordFromJson(r, RecordContext()));
}

std::vector<std::uint8_t> EncodeJsonDocument(std::string_view text) {
    SaveJsonReader reader;
    Json::sax_parse(text.begin(), text.end(), &reader);
    const Json& j = reader.root;
    if (!j.is_object() || !j.contains("type") || !j.at("type").is_string()) {
        throw ShapeError("expected a JSON object with a string member 'type'");
    }
    const auto& type = j.at("type").get_ref<const std::string&>();
    std::vector<std::uint8_t> bytes;
    if (type == "GameCurrency") {
        bytes = EncodeGameCurrency(WalletFromJson(j));
    } else if (type == "CharacterList") {
        bytes = EncodeCharacterList(RosterFromJson(j, std::move(reader.records)));
    } else {
        throw ShapeError("member 'type' must be \"GameCurrency\" or \"CharacterList\", found \"" +
                         type + "\"");
    }
    // Nothing is written that the game would refuse to read.
    if (bytes.size() > kMaxSaveFileBytes) {
        throw ShapeError("the save file would take " + std::to_string(bytes.size()) +
                         " bytes, more than the " + std::to_string(kMaxSaveFileBytes) +
                         " the game reads");
    }
    try {
        DecodeSaveFile(bytes);
    } catch (const NrbfError& e) {
        throw ShapeError(std::string("the game could not read the save file it makes: ") +
                         e.what());
    }
    return bytes;
}

// Prints one line of error, made safe for the terminal.
int Failed(std::ostream& err, std::string_view message) {
    err << PrintableText(message) << '\n';
    return 1;
}

// The output is the tool's result: one that could not be written is a failure.
int Finish(std::ostream& out, std::ostream& err) {
    out.flush();
    if (out) return 0;
    return Failed(err, "fightdeck: cannot write the output");
}

int Show(const std::string& path, std::ostream& out, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadRegularFile(path, kMaxSaveFileBytes);
    } catch (const IoError& e) {
        return Failed(err, e.what());
    }
    try {
        const auto decoded = DecodeSaveFile(bytes);
        std::vector<std::uint8_t>().swap(bytes);
        std::visit([&out](const auto& record) { WriteJson(out, record); }, decoded);
        out << '\n';
    } catch (const NrbfError& e) {
        return Failed(err, path + ": " + e.what());
    }
    return Finish(out, err);
}

int Write(const std::string& jsonPath, const std::string& outPath, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    try {
        const std::vector<std::uint8_t> text = ReadRegularFile(jsonPath, kMaxJsonBytes);
        bytes = SaveFileFromJson(
            std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    } catch (const IoError& e) {
        return Failed(err, e.what());
    } catch (const SaveJsonError& e) {
        return Failed(err, jsonPath + ": " + e.what());
    }
    // The new file is renamed over the old one: anything but a regular file there (a device,
    // a fifo, a link, a directory) is left alone.
    struct stat st {};
    if (::lstat(outPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return Failed(err, outPath + ": not a regular file; nothing written");
    }
    // A game playing on that directory would write its own saves over this one, or this one
    // under it: the lock of the data directory says whether one is.
    const auto slash = outPath.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : outPath.substr(0, slash);
    std::optional<DataDirectoryLock> lock;
    try {
        lock = DataDirectoryLock::TryTake(directory, false);
    } catch (const IoError& e) {
        return Failed(err, e.what());
    }
    if (!lock) {
        return Failed(err, outPath + ": the saves in " + directory +
                               " are in use by a running game; quit it first; nothing written");
    }
    try {
        // A save a killed game left in its journal goes first, or the next start would play
        // it over this file.
        CompleteFileJournal(directory + "/" + kSaveJournalFileName);
        WriteFileDurably(outPath, std::span<const std::uint8_t>(bytes));
    } catch (const IoError& e) {
        return Failed(err, e.what());
    }
    return 0;
}

}  // namespace

std::vector<std::uint8_t> SaveFileFromJson(std::string_view text) {
    try {
        return EncodeJsonDocument(text);
    } catch (const Json::exception& e) {
        throw SaveJsonError(e.what());
    } catch (const ShapeError& e) {
        throw SaveJsonError(e.what());
    } catch (const std::invalid_argument& e) {
        throw SaveJsonError(e.what());
    }
}

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "show") return Show(args[1], out, err);
    if (args.size() == 3 && args[0] == "write") return Write(args[1], args[2], err);
    err << kUsage << '\n';
    return 2;
}

}  // namespace fd
