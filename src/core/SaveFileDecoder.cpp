/*
 * Decodes the wallet and the roster from their serialized bytes in two independent ways. The graph
 * path parses the whole stream into objects, follows the references from the root, checks each
 * class by name, library and members, and throws NrbfError with an offset when something does not
 * fit. The layout path walks the bytes once with a cursor, accepts only one fixed order of records
 * and ids, and answers nullopt at the first difference. Both fill the same result types, limit the
 * total of name bytes alike and rely on the shared list of number fields, so a change to the
 * fields concerns both.
 */
#include "core/SaveFileDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveLayout.h"
#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/NrbfReader.h"

namespace fd {

namespace {

using BT = NrbfBinaryType;
using PT = NrbfPrimitive;
using RT = NrbfRecordType;
using namespace save_layout;

// Splits names by library. With a library only the three plain names pass; without one only a list
// type passes, and it must be longer than prefix and suffix together, so that there is some text
// between them.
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

// Int32 and Single are the kinds the expected members use; another kind shows up only as something
// found in a file, and its number is enough for the message.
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

// One required member. Which of the later fields count depends on `type`: `primitive` for
// Primitive, `className` for SystemClass, and both `className` and `library` for Class. The views
// do not own their text, so it must outlive the entry.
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
const std::array<Expected, kCharactersMemberCount>& CharactersExpected() {
    // Built once, on the first call. The name takes slot 0 and number field i takes slot i + 1;
    // CharacterFrom reads the values back with the same shift, so the two must change together.
    static const std::array<Expected, kCharactersMemberCount> kExpected = [] {
        std::array<Expected, kCharactersMemberCount> e{};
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

// Names are compared only for the class types. A String member has nothing more to compare once
// the type itself agrees.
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
    // An empty library stands for a system class, which the graph marks with library id 0. Both
    // sides must agree, so a class from a library cannot pass as the system list, nor the other
    // way round.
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
    // Together with the search below this makes the match exact: N different expected names, all
    // found among N members, leave no room for an extra or a repeated one.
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
            // The search starts at the member's own position and wraps around. For i = 2 of 3
            // members it tries 2, 0, 1, so a class in the usual order is matched at the first try
            // each time.
            const auto k = static_cast<std::uint32_t>((i + j) % members.size());
            if (graph.Text(members[k].name) != expected[i].name) continue;
            if (!Matches(graph, members[k].type, expected[i])) {
                throw NrbfError(cls.offset, "expected member " + std::string(expected[i].name) +
                                                " of " + std::string(className) + " to be " +
                                                Describe(expected[i]) + ", found " +
                                                Describe(graph, members[k].type));
            }
            // Position i of the result belongs to expected member i, whatever the file's order. If
            // `energy` is listed before `gold`, the wallet's result is {1, 0}.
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
    // The error carries the owner's offset, since the owner is the object at hand when the value
    // refers to nothing. Callers check the member's type first, so a value that is no reference
    // here is a null.
    if (!v.IsReference()) {
        throw NrbfError(owner.offset, "expected " + std::string(what) + ", found null");
    }
    return graph.Target(v);
}

GameCurrency WalletFrom(const NrbfGraph& graph) {
    const NrbfObject& root = graph.Root();
    // The library name is taken from the file itself, so the wallet is not tied to one particular
    // name. For a root that is no class the "?" only fills the argument: RequireClass rejects such
    // a root by its kind before it compares libraries.
    const std::string_view library = root.kind == NrbfObject::Kind::Class
                                         ? graph.LibraryName(graph.ClassOf(root).libraryId)
                                         : std::string_view("?");
    const auto at = RequireClass<2>(
        graph, root, "the root object", "GameCurrency", library,
        {{{"gold", BT::Primitive, PT::Int32}, {"energy", BT::Primitive, PT::Int32}}});
    const auto values = graph.Values(root);
    // Read through the indices just returned, not by fixed position, because the members may stand
    // in another order.
    return {values[at[0]].AsInt32(), values[at[1]].AsInt32()};
}

std::string NameBudgetExceeded() {
    return "expected the records' names to total at most " + std::to_string(kMaxRosterNameBytes) +
           " bytes, found more";
}

// nameBytes: the names' bytes given out so far, for kMaxRosterNameBytes.
Characters CharacterFrom(const NrbfGraph& graph, const NrbfObject& object,
                         const std::array<std::uint32_t, kCharactersMemberCount>& at,
                         std::size_t& nameBytes) {
    Characters c;
    const auto values = graph.Values(object);
    const NrbfValue& name = values[at[0]];
    // A null name leaves characterName unset, which is different from a name that is present but
    // empty.
    if (name.IsReference()) {
        const NrbfObject& text = graph.Target(name);
        if (text.kind != NrbfObject::Kind::String) {
            throw NrbfError(object.offset, "expected characterName to be a string, found " +
                                               ClassName(graph, text));
        }
        // Counted for each record, even when several refer to the same string, because each record
        // gets its own copy. The limit is tested before the copy is made, so a long shared name
        // cannot multiply into far more memory than the file takes.
        nameBytes += text.text.size;
        if (nameBytes > kMaxRosterNameBytes) throw NrbfError(object.offset, NameBudgetExceeded());
        c.characterName = std::string(graph.Text(text.text));
    }
    const auto fields = CharacterNumberFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const NrbfValue& v = values[at[i + 1]];
        // Each field entry holds a pointer to either an int32 or a float member; a null int32
        // pointer means that the number is a float.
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
    // The list's type name contains the library name of its element class, so it can be built only
    // after the root's library is known. From here on the list, its array and the records must all
    // agree with that one library.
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
    // The member type of `_items` was checked above, but that is only what the list's class
    // declares; this checks the element type of the array actually referred to.
    if (array.elementType.type != BT::Class ||
        graph.Text(array.elementType.className) != "Characters" ||
        graph.LibraryName(array.elementType.libraryId) != library) {
        throw NrbfError(items.offset,
                        "expected the list's items to be an array of class Characters, found "
                        "an array of " +
                            Describe(graph, array.elementType));
    }
    // The array may be longer than the list, as spare capacity: length 4 with a count of 3 is
    // accepted, a count of 5 is not.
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
    std::array<std::uint32_t, kCharactersMemberCount> recordAt{};
    // Starts at the largest value so that the first record is not taken for one already checked.
    // Later records of the same class reuse `recordAt` and skip the comparison of all members.
    std::uint32_t checkedClass = std::numeric_limits<std::uint32_t>::max();
    std::int32_t index = 0;
    std::size_t nameBytes = 0;
    // `index` is the slot in the array, not the number of values seen, since one null value can
    // cover several slots. With a count of 3 and a length of 8, three records bring it to 3 and a
    // single null run of 5 brings it to 8.
    for (const NrbfValue& v : graph.Values(items)) {
        if (v.IsNull()) {
            // Slots below the count must hold records; a null there is refused instead of being
            // skipped, which would move later records to other list positions.
            if (index < size) {
                throw NrbfError(items.offset, "expected a record at list index " +
                                                  std::to_string(index) + ", found null");
            }
            index += static_cast<std::int32_t>(v.NullCount());
            continue;
        }
        // Catches a record that follows the nulls of the spare slots, as well as one more record
        // than the count allows.
        if (index >= size) {
            throw NrbfError(items.offset, "expected null past the list's count of " +
                                              std::to_string(size) + ", found a record at index " +
                                              std::to_string(index));
        }
        const NrbfObject& record = graph.Target(v);
        // The kind is tested first because `info` is compared with a class only when the record is
        // a class object.
        if (record.kind != NrbfObject::Kind::Class || record.info != checkedClass) {
            recordAt = RequireClass<kCharactersMemberCount>(
                graph, record, "a list record", "Characters", library, CharactersExpected());
            checkedClass = record.info;
        }
        result.characterList.push_back(CharacterFrom(graph, record, recordAt, nameBytes));
        ++index;
    }
    return result;
}

// The layout path. Ids as the reference writer gives them: the root 1, the list 3, its array 4,
// the records 5 onwards in list order, then the names in the order they are first written.
constexpr std::size_t kMaxStreamBytes = 0x7fffffff;
// A record's numbers: four bytes each.
constexpr std::size_t kNumbersSize = 4 * (kCharactersMemberCount - 1);
// The binary array type of a plain one-dimensional array.
constexpr std::uint8_t kSingleDimension = 0;

// Puts the value together byte by byte, lowest first, so neither the host's byte order nor the
// alignment of `p` matters. The bytes 10 27 00 00 (hex) give 0x2710, which is 10000. Each byte is
// widened to unsigned before its shift, so the top one does not shift into a sign bit.
std::int32_t LoadInt32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                                     (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24));
}

// Reinterprets the same four bytes instead of converting the number: 0x3F800000 becomes 1.0, not
// 1065353216.0.
float LoadSingle(const std::uint8_t* p) {
    return std::bit_cast<float>(LoadInt32(p));
}

// Reads forward through the bytes. Each read checks that its bytes are there and returns
// false when they are not or when they differ from what it expects.
class LayoutCursor {
  public:
    // Keeps only pointers into the caller's bytes. The string views it hands out point there as
    // well, so the bytes must outlive them.
    explicit LayoutCursor(std::span<const std::uint8_t> bytes)
        : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
    bool AtEnd() const { return p_ == end_; }
    // Does no check of its own: the caller must have compared `n` with Left() first, or the
    // position runs past the end.
    const std::uint8_t* Take(std::size_t n) {
        const std::uint8_t* at = p_;
        p_ += n;
        return at;
    }

    bool Byte(std::uint8_t& out) {
        if (p_ == end_) return false;
        out = *p_++;
        return true;
    }
    bool Int32(std::int32_t& out) {
        if (Left() < 4) return false;
        out = LoadInt32(Take(4));
        return true;
    }
    // A byte that differs has been consumed all the same, so a failed Expect cannot be followed by
    // a try at something else. Where several record types are possible, callers read the type with
    // Record and then branch.
    bool Expect(std::uint8_t expected) {
        std::uint8_t b;
        return Byte(b) && b == expected;
    }
    // Any byte is accepted here, even one that names no known type; the caller has to refuse the
    // types it does not handle.
    bool Record(RT& out) {
        std::uint8_t b;
        if (!Byte(b)) return false;
        out = static_cast<RT>(b);
        return true;
    }
    bool Expect(RT expected) { return Expect(static_cast<std::uint8_t>(expected)); }
    bool Expect(BT expected) { return Expect(static_cast<std::uint8_t>(expected)); }
    bool Expect(PT expected) { return Expect(static_cast<std::uint8_t>(expected)); }
    // The expected value is 64 bits wide so that a sum such as an id plus an index can be passed
    // without wrapping. One too large for an int32 simply never matches.
    bool ExpectInt32(std::int64_t expected) {
        std::int32_t v;
        return Int32(v) && v == expected;
    }
    // A length-prefixed string as the reader takes it (a prefix of up to five bytes, which
    // need not be the shortest); its UTF-8 is not checked here.
    bool RawLps(std::string_view& out) {
        const auto prefix = NrbfReader::ReadLengthPrefix({p_, Left()});
        if (prefix.fault != NrbfReader::LengthPrefix::Fault::None) return false;
        p_ += prefix.size;
        // Tested before Take, because the length comes from the file and may claim more bytes than
        // are left.
        if (prefix.length > Left()) return false;
        out = std::string_view(reinterpret_cast<const char*>(Take(prefix.length)), prefix.length);
        return true;
    }
    // For text that is handed on to the caller, whose content is not known beforehand and so needs
    // the UTF-8 check.
    bool Lps(std::string_view& out) {
        return RawLps(out) && NrbfReader::IsValidUtf8(
                                  {reinterpret_cast<const std::uint8_t*>(out.data()), out.size()});
    }
    // Expected texts are valid UTF-8, so an equal text is too.
    bool ExpectLps(std::string_view expected) {
        std::string_view s;
        return RawLps(s) && s == expected;
    }
    // Compares in three pieces, which saves building the full type name. The exact length is
    // tested first: with it the prefix and suffix cannot overlap and the middle piece lies within
    // the string.
    bool ExpectListType(std::string_view library) {
        std::string_view s;
        return RawLps(s) && s.size() == kListPrefix.size() + library.size() + kListSuffix.size() &&
               s.starts_with(kListPrefix) && s.ends_with(kListSuffix) &&
               s.substr(kListPrefix.size(), library.size()) == library;
    }

    // The header with root 1, then the library, whose name must not be empty: the graph path
    // tells system classes from the game's by an empty library name.
    bool Preamble(std::int32_t& libraryId, std::string_view& library) {
        std::int32_t headerId;
        // The operands are in the order of the bytes, and && stops at the first that fails. The
        // header id is read to step over it but compared with nothing, while the library id is
        // returned because later records must repeat it.
        return Expect(RT::SerializedStreamHeader) && ExpectInt32(kRootId) && Int32(headerId) &&
               ExpectInt32(1) && ExpectInt32(0) && Expect(RT::BinaryLibrary) && Int32(libraryId) &&
               libraryId != 0 && Lps(library) && !library.empty();
    }

  private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// The Characters class record after its type code and id, up to and including the library id.
bool CharactersClass(LayoutCursor& in, std::int32_t libraryId) {
    const auto fields = CharacterNumberFields();
    // The member count is the number fields plus one for the name, which comes first.
    if (!(in.ExpectLps("Characters") && in.ExpectInt32(1 + std::ssize(fields)) &&
          in.ExpectLps("characterName"))) {
        return false;
    }
    for (const CharacterField& f : fields) {
        if (!in.ExpectLps(f.name)) return false;
    }
    // All type codes come before the details of the types. The name's String type has no detail,
    // so the loop after this one reads a primitive code for the number fields alone.
    if (!in.Expect(BT::String)) return false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!in.Expect(BT::Primitive)) return false;
    }
    for (const CharacterField& f : fields) {
        if (!in.Expect(f.int32 != nullptr ? PT::Int32 : PT::Single)) {
            return false;
        }
    }
    return in.ExpectInt32(libraryId);
}

// Declared without a general body: only the two specializations below exist, so a number field of
// another type does not build until it gets a reader here.
template <class T>
T Load(const std::uint8_t* p);
template <>
std::int32_t Load<std::int32_t>(const std::uint8_t* p) {
    return LoadInt32(p);
}
template <>
float Load<float>(const std::uint8_t* p) {
    return LoadSingle(p);
}

// The numbers in member order, four bytes each.
void ReadNumbers(const std::uint8_t* p, Characters& c) {
// Expands to one read and one step of four bytes per field, in the order of the field list.
// Nothing checks the end of the data here; the caller makes sure that kNumbersSize bytes are
// there.
#define FD_READ_NUMBER(type, name) \
    c.name = Load<type>(p);        \
    p += 4;
    FD_CHARACTERS_NUMBER_FIELDS(FD_READ_NUMBER)
#undef FD_READ_NUMBER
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
    // Parsed once and then decided by the root's class name, so the caller need not know which
    // kind of save file it has. The full checks still follow in RosterFrom or WalletFrom.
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
    // Returns a copy because the graph that holds the text ends with this function. A root that is
    // no class gives an empty string, not an error.
    return std::string(graph.LibraryName(graph.ClassOf(root).libraryId));
}

// An empty result means only that the bytes do not follow this one layout. The graph path may
// still read them, for example when the class lists its members in another order.
std::optional<GameCurrency> SaveFileDecoder::WalletFromLayout(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxStreamBytes) return std::nullopt;
    LayoutCursor in(bytes);
    std::int32_t libraryId;
    std::string_view library;
    GameCurrency wallet;
    // One chain in byte order: class name, member names, type codes, primitive codes, library id
    // and then the two values. Moving an operand changes which bytes it reads. Bytes after the end
    // record also make it fail.
    if (in.Preamble(libraryId, library) && in.Expect(RT::ClassWithMembersAndTypes) &&
        in.ExpectInt32(kRootId) && in.ExpectLps("GameCurrency") && in.ExpectInt32(2) &&
        in.ExpectLps("gold") && in.ExpectLps("energy") && in.Expect(BT::Primitive) &&
        in.Expect(BT::Primitive) && in.Expect(PT::Int32) && in.Expect(PT::Int32) &&
        in.ExpectInt32(libraryId) && in.Int32(wallet.gold) && in.Int32(wallet.energy) &&
        in.Expect(RT::MessageEnd) && in.AtEnd()) {
        return wallet;
    }
    return std::nullopt;
}

std::optional<CharacterList> SaveFileDecoder::RosterFromLayout(
    std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxStreamBytes) return std::nullopt;
    LayoutCursor in(bytes);
    std::int32_t libraryId;
    std::string_view library;
    if (!in.Preamble(libraryId, library)) return std::nullopt;
    // The root, CharacterList { characterList }, referring to the list.
    if (!(in.Expect(RT::ClassWithMembersAndTypes) && in.ExpectInt32(kRootId) &&
          in.ExpectLps("CharacterList") && in.ExpectInt32(1) && in.ExpectLps("characterList") &&
          in.Expect(BT::SystemClass) && in.ExpectListType(library) && in.ExpectInt32(libraryId) &&
          in.Expect(RT::MemberReference) && in.ExpectInt32(kListId))) {
        return std::nullopt;
    }
    // The list { _items, _size, _version }, referring to its array.
    std::int32_t size, version;
    // Unlike the game's own classes, this system class record has no library id at its end: the
    // one read here belongs to the type of `_items`, and the two primitive codes for `_size` and
    // `_version` follow it.
    if (!(in.Expect(RT::SystemClassWithMembersAndTypes) && in.ExpectInt32(kListId) &&
          in.ExpectListType(library) && in.ExpectInt32(3) && in.ExpectLps("_items") &&
          in.ExpectLps("_size") && in.ExpectLps("_version") && in.Expect(BT::Class) &&
          in.Expect(BT::Primitive) && in.Expect(BT::Primitive) && in.ExpectLps("Characters[]") &&
          in.ExpectInt32(libraryId) && in.Expect(PT::Int32) && in.Expect(PT::Int32) &&
          in.Expect(RT::MemberReference) && in.ExpectInt32(kArrayId) && in.Int32(size) &&
          in.Int32(version))) {
        return std::nullopt;
    }
    // The array: a reference to each record in order, then nulls for the empty slots.
    std::int32_t capacity;
    if (!(in.Expect(RT::BinaryArray) && in.ExpectInt32(kArrayId) && in.Expect(kSingleDimension) &&
          in.ExpectInt32(1) && in.Int32(capacity) && in.Expect(BT::Class) &&
          in.ExpectLps("Characters") && in.ExpectInt32(libraryId))) {
        return std::nullopt;
    }
    if (size < 0 || size > capacity) return std::nullopt;
    // Record ids must rise by one from the first: a count of 3 needs references to 5, 6 and 7.
    for (std::int64_t i = 0; i < size; ++i) {
        if (!(in.Expect(RT::MemberReference) && in.ExpectInt32(kFirstRecordId + i)))
            return std::nullopt;
    }
    // The spare slots may be written as single nulls or as runs in any mix. With capacity 8 and
    // count 3, five slots are left: one run of 5 fits, and so does a run of 2, then a single null,
    // then another run of 2.
    for (std::int64_t empty = std::int64_t{capacity} - size; empty > 0;) {
        RT type;
        // Stays 1 for a single null, which carries no count; the two run types replace it, one
        // with a count of one byte and the other with four.
        std::int32_t run = 1;
        if (!in.Record(type)) return std::nullopt;
        if (type == RT::ObjectNullMultiple256) {
            std::uint8_t n;
            if (!in.Byte(n)) return std::nullopt;
            run = n;
        } else if (type == RT::ObjectNullMultiple) {
            if (!in.Int32(run)) return std::nullopt;
        } else if (type != RT::ObjectNull) {
            return std::nullopt;
        }
        // A run must fill at least one slot and no more than are left, so `empty` falls on each
        // pass and ends at exactly 0.
        if (run < 1 || run > empty) return std::nullopt;
        empty -= run;
    }

    // The references just read bound the count by the bytes of the file.
    CharacterList roster;
    // The capacity is stored only as a number and no memory is reserved for it, since a null run
    // of five bytes can claim a huge one. Only the record count goes into reserve.
    roster.capacity = capacity;
    roster.version = version;
    roster.characterList.reserve(static_cast<std::size_t>(size));
    // Names in the order of their ids, from kFirstRecordId + size on.
    std::vector<std::string_view> names;
    std::size_t nameBytes = 0;
    // The sum stays well within an int32: each record has already cost a reference of five bytes,
    // and the stream is limited to 0x7fffffff bytes, so the count is below 430 million.
    const std::int64_t firstNameId = kFirstRecordId + size;
    for (std::int64_t i = 0; i < size; ++i) {
        // Only the first record spells out its class. Later ones give their own id and then the id
        // of the first, which stands for the same class, so their values follow at once.
        if (i == 0) {
            if (!(in.Expect(RT::ClassWithMembersAndTypes) && in.ExpectInt32(kFirstRecordId) &&
                  CharactersClass(in, libraryId))) {
                return std::nullopt;
            }
        } else if (!(in.Expect(RT::ClassWithId) && in.ExpectInt32(kFirstRecordId + i) &&
                     in.ExpectInt32(kFirstRecordId))) {
            return std::nullopt;
        }
        Characters& c = roster.characterList.emplace_back();
        RT type;
        if (!in.Record(type)) return std::nullopt;
        // A name comes in three forms: a new string, a reference to an earlier one, or null, which
        // leaves it unset. New strings must be numbered without gaps. With 3 records the first
        // name has id 8 and the next new one 9; a third record with the first name again refers to
        // 8.
        if (type == RT::BinaryObjectString) {
            std::string_view name;
            if (!(in.ExpectInt32(firstNameId + std::ssize(names)) && in.Lps(name))) {
                return std::nullopt;
            }
            names.push_back(name);
            nameBytes += name.size();
            if (nameBytes > kMaxRosterNameBytes) return std::nullopt;
            c.characterName.emplace(name);
        } else if (type == RT::MemberReference) {
            std::int32_t id;
            // Accepts only names already read, so a reference ahead or to some other object is
            // refused. The same bounds make the index on the line below valid.
            if (!in.Int32(id) || id < firstNameId || id >= firstNameId + std::ssize(names)) {
                return std::nullopt;
            }
            const std::string_view name = names[static_cast<std::size_t>(id - firstNameId)];
            // Repeated names count again, as on the graph path, because each record stores its own
            // copy.
            nameBytes += name.size();
            if (nameBytes > kMaxRosterNameBytes) return std::nullopt;
            c.characterName.emplace(name);
        } else if (type != RT::ObjectNull) {
            return std::nullopt;
        }
        // One check covers all numbers of the record, as ReadNumbers makes none.
        if (in.Left() < kNumbersSize) return std::nullopt;
        ReadNumbers(in.Take(kNumbersSize), c);
    }
    // The roster is returned only when the end record is the last byte; anything after it rejects
    // the whole file.
    if (!(in.Expect(RT::MessageEnd) && in.AtEnd())) return std::nullopt;
    return roster;
}

}  // namespace fd
