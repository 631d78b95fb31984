/*
 * Turns a whole MS-NRBF stream into an NrbfGraph, or throws NrbfError at the first fault it meets.
 * Parse reads the header, then loops: with no frame open it reads a top-level record, otherwise it
 * fills the innermost open object. Nested objects need no recursion: a record that defines one
 * stores a reference in the parent and may push a frame, so nesting depth costs frames_ entries,
 * not call stack. Elements of non-primitive arrays wait in pending_ until their array ends. After
 * the message end, ids are indexed, references resolved and cycles refused, in that order.
 */
#include "platform/nrbf/NrbfReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/nrbf/NrbfError.h"

namespace fd {

namespace {

// Stream offsets, text positions and table indexes are kept in 32-bit fields; this limit on the
// input is what makes the narrowing casts below lossless.
constexpr std::size_t kMaxStreamBytes = 0x7fffffff;

std::string Describe(std::uint8_t recordType) {
    return std::string(NrbfRecordTypeName(recordType)) + " (type " + std::to_string(recordType) +
           ")";
}

std::string Hex(std::uint8_t b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    return std::string("0x") + kDigits[b >> 4] + kDigits[b & 15];
}

// These are the records that define an object, and their readers all take the object id first.
// ReadValueRecord relies on that when it peeks at the id. Nulls and references are left out, so
// Parse refuses them outside an object.
bool IsObjectRecord(std::uint8_t type) {
    switch (static_cast<NrbfRecordType>(type)) {
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes:
        case NrbfRecordType::BinaryObjectString:
        case NrbfRecordType::BinaryArray:
            return true;
        default:
            return false;
    }
}

// Offset of the first byte that breaks strict UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF), or size when all is well.
std::size_t FirstInvalidUtf8(std::span<const std::uint8_t> s) {
    std::size_t i = 0;
    while (i < s.size()) {
        // Names are nearly always ASCII: skip eight such bytes at a time.
        while (s.size() - i >= 8) {
            // The mask picks the top bit of each of the eight bytes, so a zero result means all
            // are below 0x80. memcpy makes the load valid at an unaligned address.
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            if ((word & 0x8080808080808080ull) != 0) break;
            i += 8;
        }
        if (i == s.size()) break;
        const std::uint8_t b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t n;
        // Bounds for the second byte, narrowed below for four lead bytes. They turn away e0 80 80
        // (overlong), ed a0 80 (the surrogate U+D800), f0 80 80 80 (overlong) and f4 90 80 80
        // (U+110000).
        std::uint8_t lo = 0x80, hi = 0xbf;
        // Leads c0 and c1 could only start overlong forms of ASCII, so two-byte sequences begin at
        // c2.
        if (b >= 0xc2 && b <= 0xdf) {
            n = 1;
        } else if (b >= 0xe0 && b <= 0xef) {
            n = 2;
            if (b == 0xe0) lo = 0xa0;
            if (b == 0xed) hi = 0x9f;
        } else if (b >= 0xf0 && b <= 0xf4) {
            n = 3;
            if (b == 0xf0) lo = 0x90;
            if (b == 0xf4) hi = 0x8f;
        } else {
            return i;
        }
        // n counts the bytes after the lead. With e2 82 at the very end, 2 <= 2 holds and the
        // lead's offset is returned, before s[i + 1] or s[i + k] could run past the span.
        if (s.size() - i <= n) return i;  // cut short
        if (s[i + 1] < lo || s[i + 1] > hi) return i + 1;
        for (std::size_t k = 2; k <= n; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) return i + k;
        }
        i += n + 1;
    }
    return s.size();
}

}  // namespace

// Builds a filter that owns its list of names. Class names must match exactly, the library name is
// ignored, and an empty list refuses every class.
NrbfReader::ClassFilter NrbfReader::AllowClasses(std::vector<std::string> names) {
    return [names = std::move(names)](std::string_view className, std::string_view) {
        return std::find(names.begin(), names.end(), className) != names.end();
    };
}

bool NrbfReader::IsValidUtf8(std::span<const std::uint8_t> bytes) {
    return FirstInvalidUtf8(bytes) == bytes.size();
}

NrbfGraph NrbfReader::Read(std::span<const std::uint8_t> bytes, const ClassFilter& allow,
                           std::pmr::memory_resource* memory) {
    // The reader holds the position and the open frames of one stream, so each call makes its own.
    NrbfReader reader(bytes, allow, memory);
    return reader.Parse();
}

NrbfReader::NrbfReader(std::span<const std::uint8_t> bytes, const ClassFilter& allow,
                       std::pmr::memory_resource* memory)
    : bytes_(bytes),
      allow_(allow),
      memory_(memory),
      graph_(memory),
      frames_(memory),
      pending_(memory),
      libraryIndex_(memory),
      metadata_(memory) {}

// Does not return. Callers use the value they have just checked straight after the call, with no
// else branch.
void NrbfReader::Fail(std::size_t at, const std::string& message) const {
    throw NrbfError(at, message);
}

// Throws unless n more bytes are left. With two bytes left, a request for four reads "expected a
// library id (4 bytes), found only 2 bytes left". It does not move pos_, so the offset reported is
// where the field starts.
void NrbfReader::Need(std::size_t n, const char* what) const {
    if (n <= Remaining()) return;
    std::string found = Remaining() == 0 ? std::string("the end of the file")
                                         : "only " + std::to_string(Remaining()) + " bytes left";
    std::string expected = std::string("expected ") + what;
    if (n > 1) expected += " (" + std::to_string(n) + " bytes)";
    Fail(pos_, expected + ", found " + found);
}

std::uint8_t NrbfReader::U8(const char* what) {
    if (Remaining() < 1) Need(1, what);
    return bytes_[pos_++];
}

std::int32_t NrbfReader::I32(const char* what) {
    if (Remaining() < 4) Need(4, what);
    // Built from single bytes, so neither the host's byte order nor alignment matters: 2c 01 00 00
    // gives 0x012c, which is 300.
    const std::uint32_t u = std::uint32_t{bytes_[pos_]} | (std::uint32_t{bytes_[pos_ + 1]} << 8) |
                            (std::uint32_t{bytes_[pos_ + 2]} << 16) |
                            (std::uint32_t{bytes_[pos_ + 3]} << 24);
    pos_ += 4;
    return static_cast<std::int32_t>(u);
}

// Decodes a length stored seven bits to a byte, low bits first, where a set top bit means another
// byte follows. For example, ac 02 gives 0x2c | (2 << 7) = 300. It reports faults in the result
// instead of throwing, and size counts the bytes consumed even then.
NrbfReader::LengthPrefix NrbfReader::ReadLengthPrefix(std::span<const std::uint8_t> bytes) {
    LengthPrefix prefix;
    for (int i = 0; i < 5; ++i) {
        if (prefix.size == bytes.size()) {
            prefix.fault = LengthPrefix::Fault::Cut;
            return prefix;
        }
        const std::uint8_t b = bytes[prefix.size++];
        // Tested before the range below, so a fifth byte that asks for a sixth is reported as
        // such, whatever its low bits are.
        if (i == 4 && (b & 0x80) != 0) {
            prefix.fault = LengthPrefix::Fault::SixthByte;
            return prefix;
        }
        // The fifth byte lands at bit 28. With 7 as its largest value, the length can reach
        // 0x7fffffff and no more.
        if (i == 4 && b > 0x07) {
            prefix.fault = LengthPrefix::Fault::TooLong;
            return prefix;
        }
        prefix.length |= std::uint32_t{static_cast<std::uint8_t>(b & 0x7f)} << (7 * i);
        if ((b & 0x80) == 0) break;
    }
    return prefix;
}

// Reads a length-prefixed string and appends it to the graph's text buffer. The result is an
// offset and a size, not a pointer, because later appends may move the buffer.
NrbfText NrbfReader::Lps(const char* what) {
    const std::size_t at = pos_;
    const LengthPrefix prefix = ReadLengthPrefix(bytes_.subspan(pos_));
    pos_ += prefix.size;
    switch (prefix.fault) {
        case LengthPrefix::Fault::None:
            break;
        case LengthPrefix::Fault::Cut:
            // A cut prefix has used up the input, so pos_ is now at the end and this call throws.
            Need(1, "a string length");
            break;
        case LengthPrefix::Fault::SixthByte:
            Fail(at, std::string("expected a length prefix of at most five bytes for ") + what +
                         ", found a sixth");
        case LengthPrefix::Fault::TooLong:
            Fail(at,
                 std::string("expected a length below 2^31 for ") + what + ", found a larger one");
    }
    const std::uint32_t length = prefix.length;
    // Must come before subspan, which has undefined behaviour when asked for more bytes than there
    // are.
    if (length > Remaining()) Need(length, what);
    const auto content = bytes_.subspan(pos_, length);
    const std::size_t bad = FirstInvalidUtf8(content);
    if (bad != content.size()) {
        Fail(pos_ + bad,
             std::string("expected valid UTF-8 in ") + what + ", found byte " + Hex(content[bad]));
    }
    NrbfText text{static_cast<std::uint32_t>(graph_.text_.size()), length};
    graph_.text_.append(reinterpret_cast<const char*>(content.data()), content.size());
    pos_ += length;
    return text;
}

void NrbfReader::CheckNewId(std::int32_t id, std::size_t at, const char* what) {
    // Object ids are checked for uniqueness once the whole stream is read (IndexIds).
    if (id == 0) Fail(at, std::string("expected a non-zero ") + what + " id, found 0");
    // The first letter of the label tells the two kinds of id apart: callers pass "library" or
    // "object". Changing those words would change which check runs.
    if (what[0] == 'l' && libraryIndex_.contains(id)) {
        Fail(at, "expected a new library id, found id " + std::to_string(id) + " a second time");
    }
}

// Libraries must come before their first use in the stream, since the lookup covers just those
// read so far.
void NrbfReader::CheckLibrary(std::int32_t libraryId, std::size_t at) {
    if (!libraryIndex_.contains(libraryId)) {
        Fail(at,
             "expected the id of a library defined earlier, found " + std::to_string(libraryId));
    }
}

NrbfGraph NrbfReader::Parse() {
    if (bytes_.size() > kMaxStreamBytes) {
        Fail(0, "expected a stream under 2 GiB, found " + std::to_string(bytes_.size()) + " bytes");
    }
    // Guesses that spare most regrowth for files like ours; both tables grow past them.
    graph_.values_.reserve(bytes_.size() / 4 + 16);
    graph_.objects_.reserve(bytes_.size() / 64 + 16);
    ReadHeader();
    for (;;) {
        if (!frames_.empty()) {
            // The frame is passed on by index, because reading a value may push onto frames_ and
            // move its elements.
            const std::size_t top = frames_.size() - 1;
            const Frame& f = frames_[top];
            // Tested before anything is read: a full frame takes no more bytes, and once it is
            // popped the next turn goes on with its parent where that left off.
            if (f.filled == f.expected) {
                FinishFrame();
            } else if (f.isArray) {
                ReadElement(top);
            } else {
                ReadMember(top);
            }
            continue;
        }
        const std::size_t at = pos_;
        const std::uint8_t type = U8("a record or the message end");
        // Recognised only while no frame is open, so a stream cannot end in the middle of an
        // object: inside one, this type is refused as a member value.
        if (type == static_cast<std::uint8_t>(NrbfRecordType::MessageEnd)) break;
        if (type == static_cast<std::uint8_t>(NrbfRecordType::BinaryLibrary)) {
            ReadLibrary();
        } else if (IsObjectRecord(type)) {
            ReadObjectRecord(type, at);
        } else {
            Fail(at, "expected a class, array, string, library or message end record, found " +
                         Describe(type));
        }
    }
    if (pos_ != bytes_.size()) {
        Fail(pos_, "expected the end of the file after the message end, found " +
                       std::to_string(Remaining()) + " more bytes");
    }
    // Find searches the index built here, so this has to precede both the root lookup and
    // ResolveReferences.
    IndexIds();
    // libraryIndex_ holds positions in this table, which sorting makes stale. That is why the sort
    // waits until no class record is left to look a library up.
    std::sort(graph_.libraries_.begin(), graph_.libraries_.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });
    const NrbfObject* root = graph_.Find(rootId_);
    if (root == nullptr) {
        // Offset 1 is where the root id sits, right after the header's type byte.
        Fail(1, "expected the root object id " + std::to_string(rootId_) +
                    " to be defined, found no such object");
    }
    graph_.rootIndex_ = static_cast<std::uint32_t>(root - graph_.objects_.data());
    // Cycle checking follows the resolved indexes, so it can run only after every reference has
    // its target.
    if (ResolveReferences()) RefuseCycles();
    // graph_ is a member, not a local, so without the explicit move this would copy it.
    return std::move(graph_);
}

void NrbfReader::ReadHeader() {
    const std::uint8_t type = U8("a serialization header");
    if (type != static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader)) {
        Fail(0, "expected a serialization header (type 0), found " + Describe(type));
    }
    rootId_ = I32("the root id");
    if (rootId_ == 0) Fail(1, "expected a non-zero root id, found 0");
    // Read only to step over it; any value is accepted.
    I32("the header id");
    const std::size_t versionAt = pos_;
    const std::int32_t major = I32("the major version");
    const std::int32_t minor = I32("the minor version");
    if (major != 1 || minor != 0) {
        Fail(versionAt, "expected format version 1.0, found " + std::to_string(major) + "." +
                            std::to_string(minor));
    }
}

void NrbfReader::ReadLibrary() {
    const std::size_t at = pos_;
    const std::int32_t id = I32("a library id");
    CheckNewId(id, at, "library");
    const NrbfText name = Lps("a library name");
    // Taken before the push_back, so size() is the position the new library is about to get.
    libraryIndex_.emplace(id, static_cast<std::uint32_t>(graph_.libraries_.size()));
    graph_.libraries_.push_back({id, name});
}

void NrbfReader::ReadObjectRecord(std::uint8_t type, std::size_t at) {
    switch (static_cast<NrbfRecordType>(type)) {
        case NrbfRecordType::ClassWithId:
            ReadClassWithId(at);
            break;
        case NrbfRecordType::BinaryObjectString:
            ReadString(at);
            break;
        case NrbfRecordType::BinaryArray:
            ReadArray(at);
            break;
        default:
            // Both class records that carry their own member list end up here; callers have
            // already refused types outside IsObjectRecord.
            ReadClassRecord(type, at);
            break;
    }
}

// Appends in stream order and returns the position. ResolveReferences depends on this order to
// tell forward references from backward ones.
std::uint32_t NrbfReader::AddObject(NrbfObject object) {
    const auto index = static_cast<std::uint32_t>(graph_.objects_.size());
    graph_.objects_.push_back(object);
    return index;
}

// Starts filling an object that AddObject has just appended. A class reserves its value slots
// here, while an array gets its place in values_ either here or in FinishFrame.
void NrbfReader::PushFrame(std::uint32_t objectIndex, bool isArray, std::uint32_t expected) {
    if (!isArray) {
        // A class's values take their slots at once. Each takes at least one byte, so the
        // slots never outnumber the bytes left.
        if (expected > Remaining()) {
            Fail(pos_, "expected " + std::to_string(expected) + " member values, found only " +
                           std::to_string(Remaining()) + " bytes left");
        }
        NrbfObject& object = graph_.objects_[objectIndex];
        object.firstValue = static_cast<std::uint32_t>(graph_.values_.size());
        object.valueCount = expected;
        // The new slots must exist before any member is read: objects nested in this one append
        // their own values after them, which keeps this object's values contiguous.
        graph_.values_.resize(graph_.values_.size() + expected);
    }
    // A class without members or an empty array is already complete with a valueCount of 0, so
    // nothing waits for input.
    if (expected == 0) return;
    Frame f;
    f.objectIndex = objectIndex;
    f.isArray = isArray;
    f.expected = expected;
    // Elements from here to the end of pending_ belong to this frame; those before it belong to
    // arrays further out that are still open.
    f.pendingStart = static_cast<std::uint32_t>(pending_.size());
    // An array of primitives opens no frame before it ends, so nothing else can take values
    // meanwhile: its elements go straight to their place.
    NrbfObject& object = graph_.objects_[objectIndex];
    // isArray is tested first because info indexes arrays_ only for arrays; for a class it indexes
    // classes_.
    f.direct = isArray && graph_.arrays_[object.info].elementType.type == NrbfBinaryType::Primitive;
    if (f.direct) object.firstValue = static_cast<std::uint32_t>(graph_.values_.size());
    frames_.push_back(f);
}

void NrbfReader::FinishFrame() {
    // A copy, since pop_back destroys the element.
    const Frame f = frames_.back();
    frames_.pop_back();
    if (!f.isArray) return;
    NrbfObject& object = graph_.objects_[f.objectIndex];
    if (f.direct) {
        // This counts the values appended since PushFrame noted the start, which are all this
        // array's own.
        object.valueCount = static_cast<std::uint32_t>(graph_.values_.size() - object.firstValue);
        return;
    }
    // Moves this array's tail of pending_ into values_. If an outer array has stored r1 and r2,
    // and r2 names this array with elements x and y, pending_ is r1 r2 x y and pendingStart is 2.
    // x and y become contiguous in values_, and pending_ shrinks to r1 r2, ready for the outer
    // array's next element.
    const auto first = pending_.begin() + f.pendingStart;
    object.firstValue = static_cast<std::uint32_t>(graph_.values_.size());
    object.valueCount = static_cast<std::uint32_t>(pending_.end() - first);
    graph_.values_.insert(graph_.values_.end(), first, pending_.end());
    pending_.erase(first, pending_.end());
}

// Reads the extra data that follows a type byte, which depends on the type: a primitive type, a
// class name, a class name with a library id, or nothing at all.
NrbfTypeInfo NrbfReader::ReadTypeInfo(NrbfBinaryType type) {
    NrbfTypeInfo info;
    info.type = type;
    switch (type) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: {
            const std::size_t at = pos_;
            const std::uint8_t p = U8("a primitive type");
            // A size of 0 marks a type that is not supported. Refusing it here means ReadPrimitive
            // is later given types with a real width.
            if (NrbfPrimitiveSize(p) == 0) {
                Fail(at, "expected a supported primitive type, found type " + std::to_string(p));
            }
            info.primitive = static_cast<NrbfPrimitive>(p);
            break;
        }
        case NrbfBinaryType::SystemClass:
            info.className = Lps("a class name");
            break;
        case NrbfBinaryType::Class: {
            info.className = Lps("a class name");
            const std::size_t at = pos_;
            info.libraryId = I32("a library id");
            CheckLibrary(info.libraryId, at);
            break;
        }
        default:
            break;
    }
    return info;
}

NrbfValue NrbfReader::ReadPrimitive(NrbfPrimitive type) {
    const std::size_t size = type == NrbfPrimitive::Int32 || type == NrbfPrimitive::Single
                                 ? 4
                                 : NrbfPrimitiveSize(static_cast<std::uint8_t>(type));
    if (size > Remaining()) Need(size, "a primitive value");
    std::uint64_t bits = 0;
    // Collects the bytes low first. Eight bytes 01 00 00 00 02 00 00 00 give lo 1 and hi 2; a
    // narrower value leaves the upper bits zero.
    for (std::size_t i = 0; i < size; ++i) bits |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += size;
    NrbfValue v;
    v.kind = NrbfValue::Kind::Primitive;
    v.primitive = type;
    v.lo = static_cast<std::uint32_t>(bits);
    v.hi = static_cast<std::uint32_t>(bits >> 32);
    return v;
}

// Reads a class record that brings its own layout: id, name, member names, member types and, for
// one of the two kinds, a library id. The layout goes into classes_ and members_, and metadata_
// lets later ClassWithId records reuse it. The member values follow in the stream and are read
// through the frame pushed at the end.
void NrbfReader::ReadClassRecord(std::uint8_t type, std::size_t at) {
    const std::size_t idAt = pos_;
    const std::int32_t id = I32("an object id");
    CheckNewId(id, idAt, "object");
    NrbfClass cls;
    cls.offset = at;
    cls.name = Lps("a class name");
    const std::size_t countAt = pos_;
    const std::int32_t count = I32("a member count");
    // Each member takes at least a one-byte name length and a one-byte type.
    if (count < 0 || static_cast<std::size_t>(count) > Remaining() / 2) {
        Fail(countAt, "expected a member count that fits the " + std::to_string(Remaining()) +
                          " bytes left, found " + std::to_string(count));
    }
    auto& members = graph_.members_;
    cls.firstMember = static_cast<std::uint32_t>(members.size());
    cls.memberCount = static_cast<std::uint32_t>(count);
    members.resize(members.size() + cls.memberCount);
    NrbfMember* m = members.data() + cls.firstMember;
    for (std::uint32_t i = 0; i < cls.memberCount; ++i) m[i].name = Lps("a member name");
    // The stream groups the layout by field, not by member: all names, then all type bytes, then
    // the extra data for those types that have some. Hence three loops; this one parks the type
    // byte that the next one expands.
    for (std::uint32_t i = 0; i < cls.memberCount; ++i) {
        const std::size_t typeAt = pos_;
        const std::uint8_t b = U8("a member type");
        if (b > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
            Fail(typeAt, "expected a binary type from 0 to 7, found " + std::to_string(b));
        }
        m[i].type.type = static_cast<NrbfBinaryType>(b);
    }
    for (std::uint32_t i = 0; i < cls.memberCount; ++i) {
        // ReadTypeInfo may append to the text buffer but never to members, so m stays valid.
        m[i].type = ReadTypeInfo(m[i].type.type);
    }
    if (type == static_cast<std::uint8_t>(NrbfRecordType::ClassWithMembersAndTypes)) {
        const std::size_t libAt = pos_;
        cls.libraryId = I32("a library id");
        CheckLibrary(cls.libraryId, libAt);
    }
    // These views point into the text buffer and would dangle after an append that moves it, so
    // the filter has to run before any more text is read.
    const std::string_view name = graph_.Text(cls.name);
    // A class without a library keeps id 0. ReadLibrary refuses that id, so the lookup finds
    // nothing and the filter gets an empty library name.
    const auto library = libraryIndex_.find(cls.libraryId);
    const std::string_view libraryName = library == libraryIndex_.end()
                                             ? std::string_view()
                                             : graph_.Text(graph_.libraries_[library->second].name);
    if (!allow_(name, libraryName)) {
        Fail(at, "expected a class this file may hold, found class '" + std::string(name) + "'");
    }
    NrbfObject object;
    object.kind = NrbfObject::Kind::Class;
    object.id = id;
    object.info = static_cast<std::uint32_t>(graph_.classes_.size());
    object.offset = static_cast<std::uint32_t>(at);
    graph_.classes_.push_back(cls);
    // Keyed by the object's id, because a ClassWithId record names an earlier object, not a class.
    metadata_.emplace(id, object.info);
    PushFrame(AddObject(object), false, cls.memberCount);
}

// Adds another instance of a class seen before. It shares the earlier object's entry in classes_,
// which has already passed the class filter, so no names or types are read again.
void NrbfReader::ReadClassWithId(std::size_t at) {
    const std::size_t idAt = pos_;
    const std::int32_t id = I32("an object id");
    CheckNewId(id, idAt, "object");
    const std::size_t metaAt = pos_;
    const std::int32_t metadataId = I32("a metadata id");
    const auto meta = metadata_.find(metadataId);
    if (meta == metadata_.end()) {
        Fail(metaAt,
             "expected the id of an earlier class object, found " + std::to_string(metadataId));
    }
    NrbfObject object;
    object.kind = NrbfObject::Kind::Class;
    object.id = id;
    object.info = meta->second;
    object.offset = static_cast<std::uint32_t>(at);
    const std::uint32_t members = graph_.classes_[meta->second].memberCount;
    PushFrame(AddObject(object), false, members);
}

// A string is complete once its record is read, so it needs no frame and has no values.
void NrbfReader::ReadString(std::size_t at) {
    const std::size_t idAt = pos_;
    const std::int32_t id = I32("an object id");
    CheckNewId(id, idAt, "object");
    NrbfObject object;
    object.kind = NrbfObject::Kind::String;
    object.id = id;
    object.text = Lps("a string");
    object.offset = static_cast<std::uint32_t>(at);
    AddObject(object);
}

void NrbfReader::ReadArray(std::size_t at) {
    const std::size_t idAt = pos_;
    const std::int32_t id = I32("an object id");
    CheckNewId(id, idAt, "object");
    const std::size_t kindAt = pos_;
    const std::uint8_t kind = U8("an array kind");
    if (kind != 0) {
        Fail(kindAt,
             "expected array kind 0 (single-dimension), found kind " + std::to_string(kind));
    }
    const std::size_t rankAt = pos_;
    const std::int32_t rank = I32("an array rank");
    if (rank != 1) Fail(rankAt, "expected array rank 1, found " + std::to_string(rank));
    const std::size_t lengthAt = pos_;
    const std::int32_t length = I32("an array length");
    // The length is not compared with the bytes left, since one short null record can stand for
    // many elements. Nothing is allocated from it either: values are appended as they are read,
    // and a stream that is too short fails in Need.
    if (length < 0) {
        Fail(lengthAt, "expected a non-negative array length, found " + std::to_string(length));
    }
    const std::size_t typeAt = pos_;
    const std::uint8_t b = U8("an element type");
    if (b > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
        Fail(typeAt, "expected a binary type from 0 to 7, found " + std::to_string(b));
    }
    NrbfObject object;
    object.kind = NrbfObject::Kind::Array;
    object.id = id;
    object.info = static_cast<std::uint32_t>(graph_.arrays_.size());
    object.offset = static_cast<std::uint32_t>(at);
    graph_.arrays_.push_back({ReadTypeInfo(static_cast<NrbfBinaryType>(b)), length});
    PushFrame(AddObject(object), true, static_cast<std::uint32_t>(length));
}

// Fills members of a class frame from f.filled on: a run of primitives, then at most one value
// that has a record of its own. Primitive members are bare bytes with no record type in front, so
// the layout alone says how to read them.
void NrbfReader::ReadMember(std::size_t frame) {
    Frame& f = frames_[frame];
    const NrbfObject& object = graph_.objects_[f.objectIndex];
    const NrbfMember* members = graph_.members_.data() + graph_.classes_[object.info].firstMember;
    // These pointers stay valid through the loop because reading primitives appends to none of the
    // tables. ReadValueRecord may move them all, so it is called last and nothing is used after
    // it.
    NrbfValue* values = graph_.values_.data() + object.firstValue;
    // Runs of primitive members are read here in one go.
    while (f.filled < f.expected && members[f.filled].type.type == NrbfBinaryType::Primitive) {
        const NrbfPrimitive p = members[f.filled].type.primitive;
        // Four-byte types are decoded in place when enough bytes are left. Otherwise ReadPrimitive
        // takes over, and it also reports a value that is cut short.
        if ((p == NrbfPrimitive::Int32 || p == NrbfPrimitive::Single) && Remaining() >= 4) {
            const std::uint8_t* b = bytes_.data() + pos_;
            NrbfValue& v = values[f.filled];
            v.kind = NrbfValue::Kind::Primitive;
            v.primitive = p;
            v.lo = std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
                   (std::uint32_t{b[3]} << 24);
            v.hi = 0;
            pos_ += 4;
        } else {
            values[f.filled] = ReadPrimitive(p);
        }
        ++f.filled;
    }
    // The 0 marks a class member, for which ReadValueRecord refuses null runs.
    if (f.filled < f.expected) ReadValueRecord(frame, 0);
}

void NrbfReader::ReadElement(std::size_t frame) {
    Frame& f = frames_[frame];
    const NrbfArray& array = graph_.arrays_[graph_.objects_[f.objectIndex].info];
    if (f.direct) {
        graph_.values_.push_back(ReadPrimitive(array.elementType.primitive));
        ++f.filled;
        return;
    }
    // Parse calls this only while the frame is unfilled, so the count is at least 1 and cannot be
    // taken for the 0 that marks a class member.
    ReadValueRecord(frame, f.expected - f.filled);
}

// Reads one value that comes as a record and stores it in the frame. remaining is the number of
// array elements still to fill, or 0 for a class member. A record that defines an object is stored
// as a reference to it, just as if the object stood elsewhere.
void NrbfReader::ReadValueRecord(std::size_t frame, std::uint32_t remaining) {
    for (;;) {
        const std::size_t at = pos_;
        const std::uint8_t type = U8("a member value");
        NrbfValue v;
        std::uint32_t covers = 1;
        switch (static_cast<NrbfRecordType>(type)) {
            case NrbfRecordType::BinaryLibrary:
                // A library may precede the class record that uses it.
                ReadLibrary();
                // A library fills no slot, so the loop goes on to the record after it.
                continue;
            case NrbfRecordType::ObjectNull:
                // A default NrbfValue is already Null; its run length still has to be set.
                v.lo = 1;
                break;
            case NrbfRecordType::ObjectNullMultiple256:
            case NrbfRecordType::ObjectNullMultiple: {
                if (remaining == 0) {
                    Fail(at, "expected a member value, found a " + Describe(type) +
                                 ", which only arrays may hold");
                }
                const std::int32_t n =
                    type == static_cast<std::uint8_t>(NrbfRecordType::ObjectNullMultiple256)
                        ? std::int32_t{U8("a null count")}
                        : I32("a null count");
                // Keeps filled from passing expected, which Parse compares for equality: with 5
                // elements left, a run of 6 is refused. A run of 0 is refused as well.
                if (n < 1 || static_cast<std::uint32_t>(n) > remaining) {
                    Fail(at, "expected a null run of 1 to " + std::to_string(remaining) +
                                 " elements, found " + std::to_string(n));
                }
                covers = static_cast<std::uint32_t>(n);
                v.lo = covers;
                break;
            }
            case NrbfRecordType::MemberReference: {
                const std::int32_t id = I32("a referenced id");
                if (id == 0) Fail(at + 1, "expected a non-zero referenced id, found 0");
                v.kind = NrbfValue::Kind::Reference;
                v.lo = static_cast<std::uint32_t>(id);
                // Until ResolveReferences puts the target's index here, hi holds the record's
                // offset, so that a missing target can be reported where it was named.
                v.hi = static_cast<std::uint32_t>(at);
                break;
            }
            default: {
                if (!IsObjectRecord(type)) {
                    Fail(at,
                         "expected a member value (null, reference, string, class or array), "
                         "found " +
                             Describe(type));
                }
                // The object's id leads its record; note the reference first, because reading
                // the record may open a new frame.
                Need(4, "an object id");
                // Peeked without moving pos_, because the record's own reader takes the id again
                // and checks it.
                const std::uint32_t id = std::uint32_t{bytes_[pos_]} |
                                         (std::uint32_t{bytes_[pos_ + 1]} << 8) |
                                         (std::uint32_t{bytes_[pos_ + 2]} << 16) |
                                         (std::uint32_t{bytes_[pos_ + 3]} << 24);
                v.kind = NrbfValue::Kind::Reference;
                v.lo = id;
                v.hi = static_cast<std::uint32_t>(at);
                // Storing before the read also keeps pending_ in order. A nested array notes the
                // current end of pending_ as its start, so a reference added later would land
                // among that array's elements.
                Store(frame, v, 1);
                ReadObjectRecord(type, at);
                return;
            }
        }
        Store(frame, v, covers);
        return;
    }
}

// Puts a value in the frame's next place and advances by the elements it covers. An array's filled
// counts elements, not stored values: a run of 1000 nulls adds 1000 to filled but takes up one
// value.
void NrbfReader::Store(std::size_t frame, NrbfValue v, std::uint32_t covers) {
    Frame& f = frames_[frame];
    if (f.isArray) {
        // Nulls next to each other make one run, so that a file of single nulls costs no
        // more than the bytes it takes.
        if (v.IsNull() && pending_.size() > f.pendingStart && pending_.back().IsNull()) {
            pending_.back().lo += covers;
        } else {
            pending_.push_back(v);
        }
    } else {
        graph_.values_[graph_.objects_[f.objectIndex].firstValue + f.filled] = v;
    }
    f.filled += covers;
}

// Builds the table that Find searches and refuses duplicate ids, which sorting has put side by
// side.
void NrbfReader::IndexIds() {
    auto& index = graph_.index_;
    const auto& objects = graph_.objects_;
    index.reserve(objects.size());
    for (std::uint32_t i = 0; i < objects.size(); ++i) index.emplace_back(objects[i].id, i);
    // Pairs compare by id and then by object index, so among equal ids the later object comes
    // second.
    std::sort(index.begin(), index.end());
    // Of two objects with one id, the later in the stream is the fault.
    for (std::size_t i = 1; i < index.size(); ++i) {
        if (index[i].first == index[i - 1].first) {
            // The id follows the record's type byte, hence the + 1.
            Fail(objects[index[i].second].offset + 1, "expected a new object id, found id " +
                                                          std::to_string(index[i].first) +
                                                          " a second time");
        }
    }
}

// Replaces the stream offset in each reference with its target's index, and returns whether the
// graph could hold a cycle.
bool NrbfReader::ResolveReferences() {
    // Objects are numbered in stream order. A cycle needs an edge back to an object at or
    // before the referring one that has references of its own; without one there is none.
    bool backward = false;
    const auto& objects = graph_.objects_;
    for (std::uint32_t i = 0; i < objects.size(); ++i) {
        NrbfValue* values = graph_.values_.data() + objects[i].firstValue;
        for (std::uint32_t k = 0; k < objects[i].valueCount; ++k) {
            NrbfValue& v = values[k];
            if (v.kind != NrbfValue::Kind::Reference) continue;
            const NrbfObject* target = graph_.Find(v.ReferenceId());
            if (target == nullptr) {
                Fail(v.hi, "expected an object with id " + std::to_string(v.ReferenceId()) +
                               " by the end of the file, found none");
            }
            v.hi = static_cast<std::uint32_t>(target - objects.data());
            // An object that refers to itself counts too, hence <=. Strings and empty arrays have
            // no values, so a reference back to one cannot close a cycle. If object 3 refers to a
            // string at index 1, the flag stays as it was; if it refers to a class with members
            // there, the flag is set.
            backward = backward || (v.hi <= i && target->valueCount > 0);
        }
    }
    return backward;
}

// Searches depth first with a stack of its own, so a long chain of objects cannot exhaust the call
// stack. Each object is new, then open while it is on the current path, then done. It is pushed
// once, so the work grows with the number of objects and values.
void NrbfReader::RefuseCycles() const {
    enum : std::uint8_t { kNew, kOpen, kDone };
    const auto& objects = graph_.objects_;
    std::pmr::vector<std::uint8_t> state(objects.size(), kNew, memory_);
    std::pmr::vector<std::pair<std::uint32_t, std::uint32_t>> stack(memory_);  // object, next
    // Every object serves as a start, not just the root, because the stream may hold objects that
    // the root does not reach.
    for (std::uint32_t start = 0; start < objects.size(); ++start) {
        if (state[start] != kNew) continue;
        state[start] = kOpen;
        stack.emplace_back(start, 0);
        while (!stack.empty()) {
            // References into the stack's top, which the emplace_back below may invalidate; both
            // are finished with by then, next having been advanced already.
            auto& [index, next] = stack.back();
            const NrbfObject& object = objects[index];
            if (next == object.valueCount) {
                state[index] = kDone;
                stack.pop_back();
                continue;
            }
            const NrbfValue& v = graph_.values_[object.firstValue + next++];
            if (v.kind != NrbfValue::Kind::Reference) continue;
            // An open target lies on the current path. If A refers to B and B back to A, A is
            // still open when B's reference is followed. If B and C both refer to D, D is done by
            // the second visit and is skipped, so shared objects are allowed.
            if (state[v.hi] == kOpen) {
                Fail(objects[v.hi].offset,
                     "expected an object graph without cycles, found a cycle through object id " +
                         std::to_string(objects[v.hi].id));
            }
            if (state[v.hi] == kNew) {
                state[v.hi] = kOpen;
                stack.emplace_back(v.hi, 0);
            }
        }
    }
}

}  // namespace fd
