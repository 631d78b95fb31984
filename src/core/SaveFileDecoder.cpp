#include "core/SaveFileDecoder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/NrbfReader.h"

namespace fd {

namespace {

using BT = NrbfBinaryType;
using PT = NrbfPrimitive;

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[Characters, ";
constexpr std::string_view kListSuffix = "]]";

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

// The members of Characters as a record class must have them.
const std::array<Expected, 21>& CharactersExpected() {
    static const std::array<Expected, 21> kExpected = [] {
        std::array<Expected, 21> e{};
        e[0] = {"characterName", BT::String};
        const auto fields = CharacterNumberFields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            e[i + 1] = {fields[i].name, BT::Primitive,
                        fields[i].int32 != nullptr ? PT::Int32 : PT::Single};
        }
        return e;
    }();
    return kExpected;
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
    const auto fields = CharacterNumberFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const NrbfValue& v = values[at[i + 1]];
        if (fields[i].int32 != nullptr) {
            c.*fields[i].int32 = v.AsInt32();
        } else {
            c.*fields[i].single = v.AsSingle();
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
    // The count is only what the file claims; every record it holds has a value in the array.
    result.characterList.reserve(
        std::min(static_cast<std::size_t>(size), graph.Values(items).size()));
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
            recordAt = RequireClass<21>(graph, record, "a list record", "Characters", library,
                                        CharactersExpected());
            checkedClass = record.info;
        }
        result.characterList.push_back(CharacterFrom(graph, record, recordAt));
        ++index;
    }
    return result;
}

}  // namespace

GameCurrency SaveFileDecoder::WalletFromGraph(std::span<const std::uint8_t> bytes) {
    return WalletFrom(ParseSaveFile(bytes));
}

CharacterList SaveFileDecoder::RosterFromGraph(std::span<const std::uint8_t> bytes) {
    return RosterFrom(ParseSaveFile(bytes));
}

std::variant<GameCurrency, CharacterList> SaveFileDecoder::SaveFileFromGraph(
    std::span<const std::uint8_t> bytes) {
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

std::string SaveFileDecoder::LibraryNameFromGraph(std::span<const std::uint8_t> bytes) {
    const NrbfGraph graph = ParseSaveFile(bytes);
    const NrbfObject& root = graph.Root();
    if (root.kind != NrbfObject::Kind::Class) return {};
    return std::string(graph.LibraryName(graph.ClassOf(root).libraryId));
}

}  // namespace fd
