/*
 * Builds binary object streams record by record with NrbfWriter, reads them with NrbfReader and
 * checks the resulting graph or the error. The good streams cover references in both directions,
 * shared objects, inline objects and deep nesting. The bad ones come from a table that pairs each
 * stream with a message fragment and the exact byte offset of the fault, so the offsets depend on
 * the record layouts that the writer produces.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfTestStreams.h"

namespace fd {
namespace {

using test::kNodeLibrary;
using test::kNodeMembers;
using test::NodeStream;
using Bytes = std::vector<std::uint8_t>;
using BT = NrbfBinaryType;
using PT = NrbfPrimitive;

// Read passes this filter for every stream in these tests. An object of a class outside it is
// refused, as the "Evil" case below shows.
const NrbfReader::ClassFilter kAllowNodes = NrbfReader::AllowClasses({"Node", "Holder"});

NrbfGraph Read(const Bytes& bytes) {
    return NrbfReader::Read(bytes, kAllowNodes);
}

// A stream with every record kind the reader supports: a string shared by reference, a class
// array with a single null and null runs of both lengths, class with id, a reference back.
Bytes RichStream() {
    // Holder 1 has a string 3, an array 4 and an alias of string 3. The array's elements are Node
    // 6, a stretch of nulls and Node 5, and Node 6 refers back to Node 5.
    NrbfWriter w = NodeStream();
    const NrbfMemberSpec holder[] = {
        {"name", BT::String},
        {"items", BT::Class, PT::None, "Node[]", kNodeLibrary},
        {"alias", BT::String},
    };
    w.ClassWithMembersAndTypes(1, "Holder", holder, kNodeLibrary);
    w.ObjectString(3, "h\xc3\xa9llo");
    // Points forward: array 4 follows as a record of its own once the Holder's members are
    // complete.
    w.MemberReference(4);
    w.MemberReference(3);
    w.ClassArray(4, 300, "Node", kNodeLibrary);
    // The array names Node 6 before Node 5, while the stream defines 5 first, so elements must be
    // resolved by id and not by order of arrival.
    w.MemberReference(6);
    w.ObjectNull();
    w.Nulls(2);
    // A count of 295 does not fit in one byte, so this run needs the long form. The array adds up
    // to its declared 300: one reference, 1 + 2 + 295 nulls and one reference.
    w.Nulls(295);
    w.MemberReference(5);
    w.ClassWithMembersAndTypes(5, "Node", kNodeMembers, kNodeLibrary);
    w.Int32(10);
    w.ObjectNull();
    // Takes its class description from object 5, which therefore has to come earlier in the
    // stream.
    w.ClassWithId(6, 5);
    w.Int32(11);
    w.MemberReference(5);
    w.MessageEnd();
    return w.Take();
}

TEST(NrbfReaderTest, ReadsEveryRecordKindIntoAResolvedGraph) {
    const Bytes bytes = RichStream();
    const NrbfGraph g = Read(bytes);
    const NrbfObject& root = g.Root();
    ASSERT_EQ(root.kind, NrbfObject::Kind::Class);
    EXPECT_EQ(g.Text(g.ClassOf(root).name), "Holder");
    EXPECT_EQ(g.LibraryName(g.ClassOf(root).libraryId), "Lib");
    const auto members = g.Values(root);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(g.Text(g.Target(members[0]).text), "h\xc3\xa9llo");
    // Compares addresses: both members lead to the same string object and not to equal copies.
    EXPECT_EQ(&g.Target(members[2]), &g.Target(members[0]));

    const NrbfObject& items = g.Target(members[1]);
    ASSERT_EQ(items.kind, NrbfObject::Kind::Array);
    EXPECT_EQ(g.ArrayOf(items).length, 300);
    EXPECT_EQ(g.Text(g.ArrayOf(items).elementType.className), "Node");
    // Null records next to each other make one run, however they were written.
    const auto elements = g.Values(items);
    // The 300 elements are held as three values: a reference, one null run of 1 + 2 + 295 = 298
    // and a reference. A position in this list is therefore not an array index.
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[1].NullCount(), 298u);
    const NrbfObject& six = g.Target(elements[0]);
    const NrbfObject& five = g.Target(elements[2]);
    EXPECT_EQ(six.id, 6);
    EXPECT_EQ(five.id, 5);
    EXPECT_EQ(g.Values(six)[0].AsInt32(), 11);
    EXPECT_EQ(&g.Target(g.Values(six)[1]), &five);
    EXPECT_EQ(g.Values(five)[0].AsInt32(), 10);
    EXPECT_TRUE(g.Values(five)[1].IsNull());
    // Equal offsets show that Node 6 uses the name stored for Node 5, not another copy of it.
    EXPECT_EQ(g.ClassOf(six).name.offset, g.ClassOf(five).name.offset);
}

TEST(NrbfReaderTest, AcceptsIdsInAnyOrderAndReferencesToLaterObjects) {
    NrbfWriter w;
    // The root is object 9 although object 3 comes first, so the root has to be looked up by the
    // header's id.
    w.Header(9);
    w.Library(kNodeLibrary, "Lib");
    w.ClassWithMembersAndTypes(3, "Node", kNodeMembers, kNodeLibrary);
    w.Int32(1);
    w.MemberReference(9);
    w.ClassWithId(9, 3);
    w.Int32(2);
    // Negative ids are legal; zero is the one refused below.
    w.MemberReference(-4);
    w.ClassWithId(-4, 3);
    w.Int32(3);
    w.ObjectNull();
    w.MessageEnd();
    const NrbfGraph g = Read(w.Bytes());
    EXPECT_EQ(g.Root().id, 9);
    EXPECT_EQ(g.Values(g.Root())[0].AsInt32(), 2);
    // Follows the root's reference to object -4, whose value is 3.
    EXPECT_EQ(g.Values(g.Target(g.Values(g.Root())[1]))[0].AsInt32(), 3);
}

TEST(NrbfReaderTest, ReadsInlineObjectsAndLibrariesDeclaredBeforeThem) {
    NrbfWriter w = NodeStream();
    w.ClassWithMembersAndTypes(1, "Node", kNodeMembers, kNodeLibrary);
    w.Int32(1);
    // A library record may stand where the ref member's value is due. It is not the value itself:
    // the reader takes it in and then reads the inline Node that uses it.
    w.Library(7, "Other");
    w.ClassWithMembersAndTypes(3, "Node", kNodeMembers, 7);
    w.Int32(2);
    w.ObjectNull();
    w.MessageEnd();
    const NrbfGraph g = Read(w.Bytes());
    const NrbfObject& inner = g.Target(g.Values(g.Root())[1]);
    EXPECT_EQ(g.Values(inner)[0].AsInt32(), 2);
    EXPECT_EQ(g.LibraryName(g.ClassOf(inner).libraryId), "Other");
}

TEST(NrbfReaderTest, ReadsPrimitiveArrays) {
    const NrbfMemberSpec members[] = {{"values", BT::PrimitiveArray, PT::Single}};
    NrbfWriter w = NodeStream();
    w.ClassWithMembersAndTypes(1, "Holder", members, kNodeLibrary);
    // The fields after the type byte are the object id 3, array kind 0, rank 1, length 2 and the
    // element type.
    w.Byte(7);  // binary array, inline
    w.Int32(3);
    w.Byte(0);
    w.Int32(1);
    w.Int32(2);
    w.Byte(static_cast<std::uint8_t>(BT::Primitive));
    w.Byte(static_cast<std::uint8_t>(PT::Single));
    w.Single(0.5f);
    w.Single(-2.0f);
    w.MessageEnd();
    const NrbfGraph g = Read(w.Bytes());
    const auto values = g.Values(g.Target(g.Values(g.Root())[0]));
    ASSERT_EQ(values.size(), 2u);
    // Both numbers are exact in binary floating point, so plain equality is enough.
    EXPECT_EQ(values[0].AsSingle(), 0.5f);
    EXPECT_EQ(values[1].AsSingle(), -2.0f);
}

// Nesting as deep as the input allows costs heap, not stack.
TEST(NrbfReaderTest, DeepInlineNestingDoesNotRecurse) {
    constexpr std::int32_t kDepth = 100000;
    NrbfWriter w = NodeStream();
    w.ClassWithMembersAndTypes(1, "Node", kNodeMembers, kNodeLibrary);
    w.Int32(0);
    for (std::int32_t i = 2; i <= kDepth; ++i) {
        // Each new Node is the ref member of the one before, so none is complete until the
        // innermost gets its null. The ids start at 3 and so stay clear of library id 2.
        w.ClassWithId(i + 1, 1);
        w.Int32(i);
    }
    w.ObjectNull();
    w.MessageEnd();
    const NrbfGraph g = Read(w.Bytes());
    // The root plus the 99999 Nodes from the loop make 100000 objects.
    EXPECT_EQ(g.Objects().size(), static_cast<std::size_t>(kDepth));
}

TEST(NrbfReaderTest, EveryTruncationIsAClearError) {
    const Bytes bytes = RichStream();
    // Runs from the empty stream to one byte short of the full one, so cuts fall inside records as
    // well as between them.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        try {
            Read(cut);
            ADD_FAILURE() << "accepted a stream cut to " << n << " bytes";
        } catch (const NrbfError& e) {
            // The reported offset may equal the cut length, meaning the end of the input, but must
            // not lie beyond it.
            EXPECT_LE(e.offset(), n);
            EXPECT_EQ(std::string(e.what()).rfind("expected ", 0), 0u) << e.what();
        }
    }
}

struct BadStream {
    const char* name;
    // Called when the test runs, so a table entry holds a recipe and not the bytes.
    std::function<Bytes()> make;
    const char* message;    // a fragment of what()
    std::ptrdiff_t offset;  // -1: the last byte
};

// Node 1 = {value, ref} then whatever follows.
NrbfWriter RootNode(std::int32_t value = 1) {
    NrbfWriter w = NodeStream();
    w.ClassWithMembersAndTypes(1, "Node", kNodeMembers, kNodeLibrary);
    w.Int32(value);
    // The ref member is still missing. The caller has to write it next, and it lands at offset
    // kNodeValues.
    return w;
}

// One byte for the record type and four 32-bit fields: 1 + 4 * 4 = 17. The root id is at offset 1
// and the major version at offset 9, which is where the cases below patch them.
constexpr std::ptrdiff_t kHeaderSize = 17;
// The library record takes 1 byte for its type, 4 for the id, 1 for the name length and 3 for
// "Lib", so the next record starts at 26.
constexpr std::ptrdiff_t kNodeRecord = kHeaderSize + 9;  // after header and library "Lib"
// Measured from a real RootNode, so it follows any change in the member list.
const std::ptrdiff_t kNodeValues = static_cast<std::ptrdiff_t>(RootNode().Bytes().size());

const BadStream kBadStreams[] = {
    {"unknown record type",
     [] {
         Bytes b = RichStream();
         // The last byte is the type of the message end record, so the graph before it is complete
         // and just this record is unknown.
         b.back() = 99;
         return b;
     },
     "expected a class, array, string, library or message end record, found unknown record "
     "(type 99)",
     -1},
    {"unsupported record type",
     [] {
         NrbfWriter w = NodeStream();
         w.Byte(16);
         w.Int32(1);
         w.Int32(0);
         w.MessageEnd();
         return w.Take();
     },
     "found single object array (type 16)", kNodeRecord},
    {"not a header",
     [] {
         Bytes b = RichStream();
         b[0] = 12;
         return b;
     },
     "expected a serialization header (type 0), found library (type 12)", 0},
    {"other format version",
     [] {
         Bytes b = RichStream();
         b[9] = 2;
         return b;
     },
     "expected format version 1.0, found 2.0", 9},
    {"class that is not allowed",
     [] {
         // No member values follow the class record: the refusal has to come before the reader
         // asks for them.
         NrbfWriter w = NodeStream();
         w.ClassWithMembersAndTypes(1, "Evil", kNodeMembers, kNodeLibrary);
         return w.Take();
     },
     "expected a class this file may hold, found class 'Evil'", kNodeRecord},
    {"array length far larger than the file",
     [] {
         NrbfWriter w;
         w.Header(1);
         w.Library(kNodeLibrary, "Lib");
         // The length by itself is no error, since a null run could fill it. The reader fails when
         // it meets the message end in place of the third element.
         w.ClassArray(1, 0x7fffffff, "Node", kNodeLibrary);
         w.Nulls(2);
         w.MessageEnd();
         return w.Take();
     },
     "expected a member value (null, reference, string, class or array), found message end", -1},
    {"negative array length",
     [] {
         NrbfWriter w = NodeStream();
         // The length follows the type byte, the id, the array kind and the rank: 1 + 4 + 1 + 4 =
         // 10 bytes into the record.
         w.ClassArray(1, -1, "Node", kNodeLibrary);
         return w.Take();
     },
     "expected a non-negative array length, found -1", kNodeRecord + 10},
    {"null run longer than the array",
     [] {
         NrbfWriter w = NodeStream();
         w.ClassArray(1, 3, "Node", kNodeLibrary);
         w.ObjectNull();
         // One of the three elements is already filled, so a run may cover at most two. The stream
         // ends with type byte, count and message end, which puts the run's start at -3.
         w.Nulls(3);
         w.MessageEnd();
         return w.Take();
     },
     "expected a null run of 1 to 2 elements, found 3", -3},
    {"null run of zero",
     [] {
         NrbfWriter w = NodeStream();
         w.ClassArray(1, 3, "Node", kNodeLibrary);
         w.Byte(13);
         w.Byte(0);
         w.MessageEnd();
         return w.Take();
     },
     "expected a null run of 1 to 3 elements, found 0", -3},
    {"null run as a class member",
     [] {
         NrbfWriter w = RootNode();
         w.Nulls(2);
         w.MessageEnd();
         return w.Take();
     },
     "expected a member value, found a short null run (type 13), which only arrays may hold",
     kNodeValues},
    {"reference to an id that never comes",
     [] {
         NrbfWriter w = RootNode();
         // The missing object is noticed at the end of the stream, but the error points back to
         // the reference that asked for it.
         w.MemberReference(3);
         w.MessageEnd();
         return w.Take();
     },
     "expected an object with id 3 by the end of the file, found none", kNodeValues},
    {"root that never comes",
     [] {
         Bytes b = RootNode().Bytes();
         b.push_back(10);
         b.push_back(11);
         // Overwrites the root id in the header. The offset is that of this field, not the place
         // where reading stopped.
         test::PutInt32(b, 1, 42);
         return b;
     },
     "expected the root object id 42 to be defined, found no such object", 1},
    {"duplicate object id",
     [] {
         NrbfWriter w = RootNode();
         w.MemberReference(1);
         // The reference before this record takes 5 bytes and the record's type byte one more,
         // which puts the repeated id at kNodeValues + 6.
         w.ClassWithId(1, 1);
         w.Int32(2);
         w.ObjectNull();
         w.MessageEnd();
         return w.Take();
     },
     "expected a new object id, found id 1 a second time", kNodeValues + 6},
    {"duplicate library id",
     [] {
         NrbfWriter w = NodeStream();
         w.Library(kNodeLibrary, "Again");
         return w.Take();
     },
     "expected a new library id, found id 2 a second time", kNodeRecord + 1},
    {"zero object id",
     [] {
         NrbfWriter w = NodeStream();
         w.ObjectString(0, "x");
         return w.Take();
     },
     "expected a non-zero object id, found 0", kNodeRecord + 1},
    {"zero reference",
     [] {
         NrbfWriter w = RootNode();
         w.MemberReference(0);
         return w.Take();
     },
     "expected a non-zero referenced id, found 0", kNodeValues + 1},
    {"cycle of two",
     [] {
         NrbfWriter w = RootNode();
         // Object 1 refers to 3 and 3 back to 1. The offset is where the record of object 1
         // begins.
         w.MemberReference(3);
         w.ClassWithId(3, 1);
         w.Int32(2);
         w.MemberReference(1);
         w.MessageEnd();
         return w.Take();
     },
     "expected an object graph without cycles, found a cycle through object id 1", kNodeRecord},
    {"object that refers to itself",
     [] {
         NrbfWriter w = RootNode();
         w.MemberReference(1);
         w.MessageEnd();
         return w.Take();
     },
     "found a cycle through object id 1", kNodeRecord},
    {"library id not yet defined",
     [] {
         NrbfWriter w = NodeStream();
         // The library id is the record's last field, four bytes long, hence -4.
         w.ClassWithMembersAndTypes(1, "Node", kNodeMembers, 5);
         return w.Take();
     },
     "expected the id of a library defined earlier, found 5", -4},
    {"metadata id of a later object",
     [] {
         NrbfWriter w = NodeStream();
         // The metadata id follows the type byte and the object id, 1 + 4 = 5 bytes into the
         // record.
         w.ClassWithId(1, 3);
         return w.Take();
     },
     "expected the id of an earlier class object, found 3", kNodeRecord + 5},
    {"member count larger than the file",
     [] {
         NrbfWriter w = NodeStream();
         w.Byte(5);
         w.Int32(1);
         w.Lps("Node");
         // The count sits 10 bytes in: type byte 1, id 4, and the name "Node" with its length byte
         // 5. Just the two bytes of the string "a" follow, so the count can be refused before
         // space is set aside for it.
         w.Int32(1000000000);
         w.Lps("a");
         return w.Take();
     },
     "expected a member count that fits the 2 bytes left, found 1000000000", kNodeRecord + 10},
    {"length prefix of six bytes",
     [] {
         NrbfWriter w;
         w.Header(1);
         w.Byte(12);
         w.Int32(2);
         // Five bytes with the high bit set each promise another one. The error gives the start of
         // the prefix and not its sixth byte.
         for (int i = 0; i < 5; ++i) w.Byte(0xff);
         w.Byte(0x01);
         return w.Take();
     },
     "expected a length prefix of at most five bytes for a library name, found a sixth",
     kHeaderSize + 5},
    {"string longer than the file",
     [] {
         NrbfWriter w;
         w.Header(1);
         w.Byte(12);
         w.Int32(2);
         // Each prefix byte carries seven bits, the lowest first: 100 + 1 * 128 = 228. The offset
         // lies just past this two-byte prefix.
         w.Byte(0x80 | 100);
         w.Byte(0x01);
         w.Byte('x');
         return w.Take();
     },
     "expected a library name (228 bytes), found only 1 bytes left", kHeaderSize + 7},
    {"invalid UTF-8",
     [] {
         NrbfWriter w;
         w.Header(1);
         // The offset is that of the bad byte itself: 5 bytes of type and id, 1 of length, then
         // "a" and "b".
         w.Library(2, "ab\xff");
         return w.Take();
     },
     "expected valid UTF-8 in a library name, found byte 0xff", kHeaderSize + 8},
    {"overlong UTF-8",
     [] {
         NrbfWriter w = NodeStream();
         w.ObjectString(1, "\xc0\x80");
         return w.Take();
     },
     "expected valid UTF-8 in a string, found byte 0xc0", kNodeRecord + 6},
    {"UTF-8 surrogate",
     [] {
         NrbfWriter w = NodeStream();
         // 0xed is a valid first byte. The second byte, 0xa0, makes it a surrogate, so the offset
         // is one further than in the overlong case.
         w.ObjectString(1, "\xed\xa0\x80");
         return w.Take();
     },
     "expected valid UTF-8 in a string, found byte 0xa0", kNodeRecord + 7},
    {"member reference at the top level",
     [] {
         NrbfWriter w = NodeStream();
         w.MemberReference(1);
         return w.Take();
     },
     "found member reference (type 9)", kNodeRecord},
    {"bytes after the message end",
     [] {
         Bytes b = RichStream();
         b.push_back(0);
         return b;
     },
     "expected the end of the file after the message end, found 1 more bytes", -1},
    {"unsupported primitive type",
     [] {
         // The primitive type byte is followed by the four-byte library id, which puts it five
         // bytes from the end.
         const NrbfMemberSpec members[] = {{"d", BT::Primitive, PT::Decimal}};
         NrbfWriter w = NodeStream();
         w.ClassWithMembersAndTypes(1, "Node", members, kNodeLibrary);
         return w.Take();
     },
     "expected a supported primitive type, found type 5", -5},
    {"multi-dimensional array",
     [] {
         NrbfWriter w = NodeStream();
         w.Byte(7);
         w.Int32(1);
         w.Byte(2);
         return w.Take();
     },
     "expected array kind 0 (single-dimension), found kind 2", -1},
};

TEST(NrbfReaderTest, RefusesBadStreamsWithTheOffsetOfTheFault) {
    for (const BadStream& c : kBadStreams) {
        const Bytes bytes = c.make();
        // A negative offset counts back from the end of the stream: -3 becomes size - 3.
        const std::size_t offset = c.offset < 0 ? bytes.size() - static_cast<std::size_t>(-c.offset)
                                                : static_cast<std::size_t>(c.offset);
        try {
            Read(bytes);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const NrbfError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos) << c.name << ": " << what;
            EXPECT_EQ(e.offset(), offset) << c.name << ": " << what;
            // The offset must appear in the message text as well as in the error object.
            EXPECT_NE(what.find(" at byte offset " + std::to_string(e.offset())), std::string::npos)
                << c.name;
        }
    }
}

}  // namespace
}  // namespace fd
