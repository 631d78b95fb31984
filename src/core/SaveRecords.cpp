#include "core/SaveRecords.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

namespace fd {

namespace {

using BT = NrbfBinaryType;
using PT = NrbfPrimitive;

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[Characters, ";
constexpr std::string_view kListSuffix = "]]";
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstRecordId = 5;
// Records and their names take one id each after the first four; keep every id an int32.
constexpr std::size_t kMaxRecords = (std::numeric_limits<std::int32_t>::max() - 5) / 2;

constexpr std::array<CharacterField, 20> kNumberFields = {{
    {"lifePoints", &Characters::lifePoints, nullptr},
    {"currentLevel", &Characters::currentLevel, nullptr},
    {"maxLevel", &Characters::maxLevel, nullptr},
    {"currentXP", nullptr, &Characters::currentXP},
    {"XPForNextLevel", nullptr, &Characters::XPForNextLevel},
    {"fuseLevel", &Characters::fuseLevel, nullptr},
    {"overall", &Characters::overall, nullptr},
    {"energyNeededToFuse", &Characters::energyNeededToFuse, nullptr},
    {"maxAttack", &Characters::maxAttack, nullptr},
    {"maxToughness", &Characters::maxToughness, nullptr},
    {"maxHP", &Characters::maxHP, nullptr},
    {"maxSpecialAttackPower", &Characters::maxSpecialAttackPower, nullptr},
    {"goldNeededToUpgradeAttack", &Characters::goldNeededToUpgradeAttack, nullptr},
    {"goldNeededToUpgradeSpecialAttack", &Characters::goldNeededToUpgradeSpecialAttack, nullptr},
    {"goldNeededToUpgradeToughness", &Characters::goldNeededToUpgradeToughness, nullptr},
    {"goldNeededToUpgradeHP", &Characters::goldNeededToUpgradeHP, nullptr},
    {"attackOffset", &Characters::attackOffset, nullptr},
    {"specialAttackOffset", &Characters::specialAttackOffset, nullptr},
    {"toughnessOffset", &Characters::toughnessOffset, nullptr},
    {"healthOffset", &Characters::healthOffset, nullptr},
}};

std::array<NrbfMemberSpec, 21> CharactersMembers() {
    std::array<NrbfMemberSpec, 21> specs{};
    specs[0] = {"characterName", BT::String};
    for (std::size_t i = 0; i < kNumberFields.size(); ++i) {
        specs[i + 1] = {kNumberFields[i].name, BT::Primitive,
                        kNumberFields[i].int32 != nullptr ? PT::Int32 : PT::Single};
    }
    return specs;
}

const std::array<NrbfMemberSpec, 21> kCharactersMembers = CharactersMembers();

std::string ListTypeName(std::string_view library) {
    std::string name;
    name.reserve(kListPrefix.size() + library.size() + kListSuffix.size());
    name.append(kListPrefix).append(library).append(kListSuffix);
    return name;
}

bool IsGameClass(std::string_view name, std::string_view library) {
    if (!library.empty()) {
        return name == "GameCurrency" || name == "CharacterList" || name == "Characters";
    }
    return name.size() > kListPrefix.size() + kListSuffix.size() && name.starts_with(kListPrefix) &&
           name.ends_with(kListSuffix);
}

NrbfGraph ParseSaveFile(std::span<const std::uint8_t> bytes) {
    static const NrbfReader::ClassFilter kFilter = IsGameClass;
    return NrbfReader::Read(bytes, kFilter);
}

std::string PrimitiveName(PT p) {
    switch (p) {
        case PT::Int32:
            return "Int32";
        case PT::Single:
            return "Single";
        default:
            return "primitive type " + std::to_string(static_cast<int>(p));
    }
}

// What a member's type reads like in an error message.
std::string Describe(const NrbfGraph& graph, const NrbfTypeInfo& t) {
    switch (t.type) {
        case BT::Primitive:
            return PrimitiveName(t.primitive);
        case BT::String:
            return "String";
        case BT::Object:
            return "Object";
        case BT::SystemClass:
            return "system class " + std::string(graph.Text(t.className));
        case BT::Class:
            return "class " + std::string(graph.Text(t.className)) + " of library '" +
                   std::string(graph.LibraryName(t.libraryId)) + "'";
        case BT::ObjectArray:
            return "Object[]";
        case BT::StringArray:
            return "String[]";
        case BT::PrimitiveArray:
            return PrimitiveName(t.primitive) + "[]";
    }
    return "unknown";
}

struct Expected {
    std::string_view name;
    BT type;
    PT primitive = PT::None;
    std::string_view className = {};  // SystemClass and Class
    std::string_view library = {};    // Class
};

std::string Describe(const Expected& e) {
    switch (e.type) {
        case BT::Primitive:
            return PrimitiveName(e.primitive);
        case BT::String:
            return "String";
        case BT::SystemClass:
            return "system class " + std::string(e.className);
        case BT::Class:
            return "class " + std::string(e.className) + " of library '" + std::string(e.library) +
                   "'";
        default:
            return "?";
    }
}

bool Matches(const NrbfGraph& graph, const NrbfTypeInfo& t, const Expected& e) {
    if (t.type != e.type) return false;
    switch (e.type) {
        case BT::Primitive:
            return t.primitive == e.primitive;
        case BT::SystemClass:
            return graph.Text(t.className) == e.className;
        case BT::Class:
            return graph.Text(t.className) == e.className &&
                   graph.LibraryName(t.libraryId) == e.library;
        default:
            return true;
    }
}

std::string ClassName(const NrbfGraph& graph, const NrbfObject& object) {
    switch (object.kind) {
        case NrbfObject::Kind::Class:
            return "class " + std::string(graph.Text(graph.ClassOf(object).name));
        case NrbfObject::Kind::String:
            return "a string";
        case NrbfObject::Kind::Array:
            return "an array";
    }
    return "?";
}

// Checks that the object is of the class and that the class has exactly these members with
// these types, in any order; returns each expected member's value index.
template <std::size_t N>
std::array<std::uint32_t, N> RequireClass(const NrbfGraph& graph, const NrbfObject& object,
                                          std::string_view what, std::string_view className,
                                          std::string_view library,
                                          const std::array<Expected, N>& expected) {
    const bool system = library.empty();
    if (object.kind != NrbfObject::Kind::Class ||
        graph.Text(graph.ClassOf(object).name) != className ||
        (graph.ClassOf(object).libraryId == 0) != system) {
        throw NrbfError(object.offset, "expected " + std::string(what) + " of class " +
                                           std::string(className) + ", found " +
                                           ClassName(graph, object));
    }
    const NrbfClass& cls = graph.ClassOf(object);
    if (!system && graph.LibraryName(cls.libraryId) != library) {
        throw NrbfError(cls.offset, "expected class " + std::string(className) + " of library '" +
                                        std::string(library) + "', found library '" +
                                        std::string(graph.LibraryName(cls.libraryId)) + "'");
    }
    const auto members = graph.Members(cls);
    if (members.size() != N) {
        throw NrbfError(cls.offset, "expected " + std::to_string(N) + " members in class " +
                                        std::string(className) + ", found " +
                                        std::to_string(members.size()));
    }
    std::array<std::uint32_t, N> index{};
    for (std::size_t i = 0; i < N; ++i) {
        bool found = false;
        // Files list the members in order; look elsewhere only when they do not.
        for (std::uint32_t j = 0; j < members.size() && !found; ++j) {
            const auto k = static_cast<std::uint32_t>((i + j) % members.size());
            if (graph.Text(members[k].name) != expected[i].name) continue;
            if (!Matches(graph, members[k].type, expected[i])) {
                throw NrbfError(cls.offset, "expected member " + std::string(expected[i].name) +
                                                " of " + std::string(className) + " to be " +
                                                Describe(expected[i]) + ", found " +
                                                Describe(graph, members[k].type));
            }
            index[i] = k;
            found = true;
        }
        if (!found) {
            throw NrbfError(cls.offset, "expected a member " + std::string(expected[i].name) +
                                            " in class " + std::string(className) + ", found none");
        }
    }
    return index;
}

const NrbfObject& RequireReference(const NrbfGraph& graph, const NrbfObject& owner,
                                   const NrbfValue& v, std::string_view what) {
    if (!v.IsReference()) {
        throw NrbfError(owner.offset, "expected " + std::string(what) + ", found null");
    }
    return graph.Target(v);
}

GameCurrency WalletFrom(const NrbfGraph& graph) {
    const NrbfObject& root = graph.Root();
    const std::string_view library = root.kind == NrbfObject::Kind::Class
                                         ? graph.LibraryName(graph.ClassOf(root).libraryId)
                                         : std::string_view("?");
    const auto at = RequireClass<2>(
        graph, root, "the root object", "GameCurrency", library,
        {{{"gold", BT::Primitive, PT::Int32}, {"energy", BT::Primitive, PT::Int32}}});
    const auto values = graph.Values(root);
    return {values[at[0]].AsInt32(), values[at[1]].AsInt32()};
}

Characters CharacterFrom(const NrbfGraph& graph, const NrbfObject& object,
                         const std::array<std::uint32_t, 21>& at) {
    Characters c;
    const auto values = graph.Values(object);
    const NrbfValue& name = values[at[0]];
    if (name.IsReference()) {
        const NrbfObject& text = graph.Target(name);
        if (text.kind != NrbfObject::Kind::String) {
            throw NrbfError(object.offset, "expected characterName to be a string, found " +
                                               ClassName(graph, text));
        }
        c.characterName = std::string(graph.Text(text.text));
    }
    for (std::size_t i = 0; i < kNumberFields.size(); ++i) {
        const NrbfValue& v = values[at[i + 1]];
        if (kNumberFields[i].int32 != nullptr) {
            c.*kNumberFields[i].int32 = v.AsInt32();
        } else {
            c.*kNumberFields[i].single = v.AsSingle();
        }
    }
    return c;
}

CharacterList RosterFrom(const NrbfGraph& graph) {
    const NrbfObject& root = graph.Root();
    const std::string_view library = root.kind == NrbfObject::Kind::Class
                                         ? graph.LibraryName(graph.ClassOf(root).libraryId)
                                         : std::string_view("?");
    const std::string listType = ListTypeName(library);
    const auto rootAt = RequireClass<1>(graph, root, "the root object", "CharacterList", library,
                                        {{{"characterList", BT::SystemClass, PT::None, listType}}});
    const NrbfObject& list =
        RequireReference(graph, root, graph.Values(root)[rootAt[0]], "a list of records");
    const auto listAt = RequireClass<3>(graph, list, "the record list", listType, {},
                                        {{{"_items", BT::Class, PT::None, "Characters[]", library},
                                          {"_size", BT::Primitive, PT::Int32},
                                          {"_version", BT::Primitive, PT::Int32}}});
    const auto listValues = graph.Values(list);
    const NrbfObject& items =
        RequireReference(graph, list, listValues[listAt[0]], "the list's item array");
    const std::int32_t size = listValues[listAt[1]].AsInt32();
    if (items.kind != NrbfObject::Kind::Array) {
        throw NrbfError(items.offset, "expected the list's items to be an array, found " +
                                          ClassName(graph, items));
    }
    const NrbfArray& array = graph.ArrayOf(items);
    if (array.elementType.type != BT::Class ||
        graph.Text(array.elementType.className) != "Characters" ||
        graph.LibraryName(array.elementType.libraryId) != library) {
        throw NrbfError(items.offset,
                        "expected the list's items to be an array of class Characters, found "
                        "an array of " +
                            Describe(graph, array.elementType));
    }
    if (size < 0 || size > array.length) {
        throw NrbfError(list.offset, "expected a list count from 0 to " +
                                         std::to_string(array.length) + ", found " +
                                         std::to_string(size));
    }
    CharacterList result;
    result.capacity = array.length;
    result.version = listValues[listAt[2]].AsInt32();
    result.characterList.reserve(static_cast<std::size_t>(size));
    std::array<std::uint32_t, 21> recordAt{};
    std::uint32_t checkedClass = std::numeric_limits<std::uint32_t>::max();
    std::int32_t index = 0;
    for (const NrbfValue& v : graph.Values(items)) {
        if (v.IsNull()) {
            if (index < size) {
                throw NrbfError(items.offset, "expected a record at list index " +
                                                  std::to_string(index) + ", found null");
            }
            index += static_cast<std::int32_t>(v.NullCount());
            continue;
        }
        if (index >= size) {
            throw NrbfError(items.offset, "expected null past the list's count of " +
                                              std::to_string(size) + ", found a record at index " +
                                              std::to_string(index));
        }
        const NrbfObject& record = graph.Target(v);
        if (record.kind != NrbfObject::Kind::Class || record.info != checkedClass) {
            std::array<Expected, 21> expected{};
            for (std::size_t i = 0; i < 21; ++i) {
                expected[i] = {kCharactersMembers[i].name, kCharactersMembers[i].type,
                               kCharactersMembers[i].primitive};
            }
            recordAt =
                RequireClass<21>(graph, record, "a list record", "Characters", library, expected);
            checkedClass = record.info;
        }
        result.characterList.push_back(CharacterFrom(graph, record, recordAt));
        ++index;
    }
    return result;
}

}  // namespace

std::span<const CharacterField> CharacterNumberFields() {
    return kNumberFields;
}

std::int32_t GrownListCapacity(std::int32_t count) {
    if (count <= 0) return 0;
    std::int32_t capacity = 4;
    while (capacity < count) {
        if (capacity > std::numeric_limits<std::int32_t>::max() / 2) {
            return std::numeric_limits<std::int32_t>::max();
        }
        capacity *= 2;
    }
    return capacity;
}

std::vector<std::uint8_t> EncodeGameCurrency(const GameCurrency& wallet, std::string_view library) {
    static constexpr std::array<NrbfMemberSpec, 2> kMembers = {{
        {"gold", BT::Primitive, PT::Int32},
        {"energy", BT::Primitive, PT::Int32},
    }};
    NrbfWriter w(64 + NrbfWriter::LpsSize(library));
    w.Header(1);
    w.Library(kLibraryId, library);
    w.ClassWithMembersAndTypes(1, "GameCurrency", kMembers, kLibraryId);
    w.Int32(wallet.gold);
    w.Int32(wallet.energy);
    w.MessageEnd();
    return w.Take();
}

std::vector<std::uint8_t> EncodeCharacterList(const CharacterList& roster,
                                              std::string_view library) {
    const auto& records = roster.characterList;
    if (records.size() > kMaxRecords) {
        throw std::invalid_argument("a roster of " + std::to_string(records.size()) +
                                    " records is too large to save");
    }
    const auto count = static_cast<std::int32_t>(records.size());
    const std::int32_t capacity =
        roster.capacity == -1 ? GrownListCapacity(count) : roster.capacity;
    if (capacity < count) {
        throw std::invalid_argument("list capacity " + std::to_string(roster.capacity) +
                                    " is below the record count " + std::to_string(count));
    }
    const std::int32_t version = roster.version == -1 ? count : roster.version;
    const std::string listType = ListTypeName(library);

    // An upper bound, so the buffer is allocated once: one reference per record and a single
    // run for all the empty slots, however large the capacity.
    std::size_t size = 1024 + 3 * NrbfWriter::LpsSize(listType) + 5 + records.size() * 105;
    for (const auto& r : records) {
        if (r.characterName) size += NrbfWriter::LpsSize(*r.characterName) + 5;
    }
    NrbfWriter w(size);
    w.Header(1);
    w.Library(kLibraryId, library);
    const std::array<NrbfMemberSpec, 1> rootMembers = {{
        {"characterList", BT::SystemClass, PT::None, listType},
    }};
    w.ClassWithMembersAndTypes(1, "CharacterList", rootMembers, kLibraryId);
    w.MemberReference(3);
    static constexpr std::array<NrbfMemberSpec, 3> kListMembers = {{
        {"_items", BT::Class, PT::None, "Characters[]", kLibraryId},
        {"_size", BT::Primitive, PT::Int32},
        {"_version", BT::Primitive, PT::Int32},
    }};
    w.SystemClassWithMembersAndTypes(3, listType, kListMembers);
    w.MemberReference(4);
    w.Int32(count);
    w.Int32(version);
    w.ClassArray(4, capacity, "Characters", kLibraryId);
    for (std::int32_t i = 0; i < count; ++i) w.MemberReference(kFirstRecordId + i);
    w.Nulls(capacity - count);

    // Names take the next ids as they are first written; an equal name written again refers
    // back to the first, as the reference writer does for a shared string.
    std::int32_t nextId = kFirstRecordId + count;
    std::unordered_map<std::string_view, std::int32_t> names;
    for (std::int32_t i = 0; i < count; ++i) {
        const Characters& c = records[static_cast<std::size_t>(i)];
        if (i == 0) {
            w.ClassWithMembersAndTypes(kFirstRecordId, "Characters", kCharactersMembers,
                                       kLibraryId);
        } else {
            w.ClassWithId(kFirstRecordId + i, kFirstRecordId);
        }
        if (!c.characterName) {
            w.ObjectNull();
        } else if (const auto it = names.find(*c.characterName); it != names.end()) {
            w.MemberReference(it->second);
        } else {
            names.emplace(*c.characterName, nextId);
            w.ObjectString(nextId++, *c.characterName);
        }
        for (const auto& f : kNumberFields) {
            if (f.int32 != nullptr) {
                w.Int32(c.*f.int32);
            } else {
                w.Single(c.*f.single);
            }
        }
    }
    w.MessageEnd();
    return w.Take();
}

GameCurrency DecodeGameCurrency(std::span<const std::uint8_t> bytes) {
    return WalletFrom(ParseSaveFile(bytes));
}

CharacterList DecodeCharacterList(std::span<const std::uint8_t> bytes) {
    return RosterFrom(ParseSaveFile(bytes));
}

std::variant<GameCurrency, CharacterList> DecodeSaveFile(std::span<const std::uint8_t> bytes) {
    const NrbfGraph graph = ParseSaveFile(bytes);
    const NrbfObject& root = graph.Root();
    if (root.kind == NrbfObject::Kind::Class &&
        graph.Text(graph.ClassOf(root).name) == "CharacterList") {
        return RosterFrom(graph);
    }
    if (root.kind == NrbfObject::Kind::Class &&
        graph.Text(graph.ClassOf(root).name) == "GameCurrency") {
        return WalletFrom(graph);
    }
    throw NrbfError(root.offset,
                    "expected a root object of class GameCurrency or CharacterList, "
                    "found " +
                        ClassName(graph, root));
}

std::string DecodeLibraryName(std::span<const std::uint8_t> bytes) {
    const NrbfGraph graph = ParseSaveFile(bytes);
    const NrbfObject& root = graph.Root();
    if (root.kind != NrbfObject::Kind::Class) return {};
    return std::string(graph.LibraryName(graph.ClassOf(root).libraryId));
}

}  // namespace fd
