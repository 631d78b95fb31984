/*
 * Checks the exact bytes NrbfWriter emits for null runs, length-prefixed strings and a class
 * record, using a fresh writer for each case so no earlier output mixes in.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/nrbf/NrbfWriter.h"

namespace fd {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(NrbfWriterTest, NullRunsTakeTheShortestForm) {
    struct Case {
        std::int32_t count;
        Bytes bytes;
    };
    // A zero count writes nothing, 255 is the last count that fits the one-byte form, and 70000
    // (0x11170) goes out low byte first as 70 11 01 00.
    const Case cases[] = {
        {0, {}},
        {1, {0x0a}},
        {2, {0x0d, 0x02}},
        {255, {0x0d, 0xff}},
        {256, {0x0e, 0x00, 0x01, 0x00, 0x00}},
        {70000, {0x0e, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        NrbfWriter w;
        w.Nulls(c.count);
        EXPECT_EQ(w.Bytes(), c.bytes) << "count " << c.count;
    }
}

TEST(NrbfWriterTest, LengthPrefixUsesSevenBitGroups) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // Low seven bits go first, with 0x80 set while more follow: 300 gives 0x2c | 0x80 = 0xac, then
    // 300 >> 7 = 2.
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7f}},
        {128, {0x80, 0x01}},
        {300, {0xac, 0x02}},
        {16384, {0x80, 0x80, 0x01}},
    };
    for (const auto& c : cases) {
        NrbfWriter w;
        const std::string text(c.length, 'x');
        w.Lps(text);
        const Bytes& b = w.Bytes();
        // Must stop the test on a mismatch, since the slice below would run past a shorter buffer.
        ASSERT_EQ(b.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())),
                  c.prefix)
            << "length " << c.length;
        EXPECT_EQ(NrbfWriter::LpsSize(text), b.size());
    }
}

TEST(NrbfWriterTest, ClassRecordListsTypesThenTheirInfos) {
    const NrbfMemberSpec members[] = {
        {"a", NrbfBinaryType::Primitive, NrbfPrimitive::Single},
        {"b", NrbfBinaryType::String},
        {"c", NrbfBinaryType::Class, NrbfPrimitive::None, "K", 2},
    };
    NrbfWriter w;
    w.ClassWithMembersAndTypes(7, "X", members, 2);
    // The type bytes 0, 1, 4 come together, then 11 for "a", nothing for "b", and "K" with its
    // library 2 for "c"; the final 2 is the class's own library argument.
    const Bytes expected = {0x05, 7, 0, 0, 0,  1, 'X', 3, 0, 0, 0, 1, 'a', 1, 'b', 1,
                            'c',  0, 1, 4, 11, 1, 'K', 2, 0, 0, 0, 2, 0,   0, 0};
    EXPECT_EQ(w.Bytes(), expected);
}

}  // namespace
}  // namespace fd
