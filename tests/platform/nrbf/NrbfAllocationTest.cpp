// Reading never holds much more memory than the stream's own size, whatever lengths, counts
// and nesting the stream declares. The reader takes all its memory from the resource it is
// given, so a counting resource sees every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory_resource>

#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfTestStreams.h"

namespace fd {
namespace {

using test::kNodeLibrary;
using test::kNodeMembers;

class CountingResource : public std::pmr::memory_resource {
  public:
    std::size_t live = 0;
    std::size_t peak = 0;  // the most bytes held at once

  private:
    void* do_allocate(std::size_t bytes, std::size_t align) override {
        live += bytes;
        peak = std::max(peak, live);
        return std::pmr::new_delete_resource()->allocate(bytes, align);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t align) override {
        live -= bytes;
        std::pmr::new_delete_resource()->deallocate(p, bytes, align);
    }
    bool do_is_equal(const memory_resource& other) const noexcept override {
        return this == &other;
    }
};

// The bound: a small multiple of the stream size plus a fixed allowance for the containers'
// first allocations. A value of the graph takes 12 bytes and may come from a single byte of
// the stream, and a growing table briefly holds its old storage beside the new.
constexpr std::size_t kFactor = 24;
constexpr std::size_t kFixed = 4096;

std::size_t BytesToRead(const std::vector<std::uint8_t>& stream, bool expectError) {
    CountingResource counting;
    const auto allow = NrbfReader::AllowClasses({"Node"});
    try {
        NrbfReader::Read(stream, allow, &counting);
        EXPECT_FALSE(expectError);
    } catch (const NrbfError&) {
        EXPECT_TRUE(expectError);
    }
    return counting.peak;
}

// A roster-like stream: an array of n references, then n two-member records.
std::vector<std::uint8_t> List(std::int32_t n, std::int32_t capacity, std::int32_t nulls = -1) {
    NrbfWriter w = test::NodeStream();
    w.ClassArray(1, capacity, "Node", kNodeLibrary);
    for (std::int32_t i = 0; i < n; ++i) w.MemberReference(10 + i);
    w.Nulls(nulls < 0 ? capacity - n : nulls);
    for (std::int32_t i = 0; i < n; ++i) {
        if (i == 0) {
            w.ClassWithMembersAndTypes(10, "Node", kNodeMembers, kNodeLibrary);
        } else {
            w.ClassWithId(10 + i, 10);
        }
        w.Int32(i);
        w.ObjectNull();
    }
    w.MessageEnd();
    return w.Take();
}

constexpr std::int32_t kMany = 100000;

// An array of Node holding a null record per element.
std::vector<std::uint8_t> SingleNulls() {
    NrbfWriter w = test::NodeStream();
    w.ClassArray(1, kMany, "Node", kNodeLibrary);
    for (std::int32_t i = 0; i < kMany; ++i) w.ObjectNull();
    w.MessageEnd();
    return w.Take();
}

// An array of one-byte primitives: the least bytes a value can take.
std::vector<std::uint8_t> Bytes() {
    NrbfWriter w;
    w.Header(1);
    w.Byte(static_cast<std::uint8_t>(NrbfRecordType::BinaryArray));
    w.Int32(1);
    w.Byte(0);
    w.Int32(1);
    w.Int32(kMany);
    w.Byte(static_cast<std::uint8_t>(NrbfBinaryType::Primitive));
    w.Byte(static_cast<std::uint8_t>(NrbfPrimitive::Byte));
    for (std::int32_t i = 0; i < kMany; ++i) w.Byte(static_cast<std::uint8_t>(i));
    w.MessageEnd();
    return w.Take();
}

// Each Node holds the next one inline.
std::vector<std::uint8_t> NestedNodes() {
    NrbfWriter w = test::NodeStream();
    w.ClassWithMembersAndTypes(1, "Node", kNodeMembers, kNodeLibrary);
    w.Int32(0);
    for (std::int32_t i = 1; i < kMany; ++i) {
        w.ClassWithId(i + 1, 1);
        w.Int32(i);
    }
    w.ObjectNull();
    w.MessageEnd();
    return w.Take();
}

// Object arrays of one element, each holding the next inline.
std::vector<std::uint8_t> NestedArrays() {
    NrbfWriter w;
    w.Header(1);
    for (std::int32_t i = 0; i < kMany; ++i) {
        w.Byte(static_cast<std::uint8_t>(NrbfRecordType::BinaryArray));
        w.Int32(i + 1);
        w.Byte(0);
        w.Int32(1);
        w.Int32(1);
        w.Byte(static_cast<std::uint8_t>(NrbfBinaryType::Object));
    }
    w.ObjectNull();
    w.MessageEnd();
    return w.Take();
}

// Each Node refers to the next, which comes after it at the top level.
std::vector<std::uint8_t> ReferenceChain() {
    NrbfWriter w = test::NodeStream();
    w.ClassWithMembersAndTypes(1, "Node", kNodeMembers, kNodeLibrary);
    w.Int32(0);
    w.MemberReference(2);
    for (std::int32_t i = 2; i <= kMany; ++i) {
        w.ClassWithId(i, 1);
        w.Int32(i);
        if (i < kMany) {
            w.MemberReference(i + 1);
        } else {
            w.ObjectNull();
        }
    }
    w.MessageEnd();
    return w.Take();
}

TEST(NrbfAllocationTest, ReadingStaysWithinASmallMultipleOfTheStreamSize) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stream;
        bool error;
    };
    std::vector<std::uint8_t> hugeArray = List(0, 0x7fffffff);
    std::vector<std::uint8_t> hugeCount = List(1, 4);
    test::PutInt32(hugeCount, hugeCount.size() - 16, 0x7ffffff0);  // the member count
    Case cases[] = {
        {"ten records", List(10, 16), false},
        {"100000 records", List(100000, 131072), false},
        {"null run of 2^31 - 1 elements", hugeArray, false},
        {"declared length beyond the file", List(3, 0x7fffffff, 1000), true},
        {"declared member count beyond the file", hugeCount, true},
        {"a null record per element", SingleNulls(), false},
        {"one-byte primitives", Bytes(), false},
        {"Nodes nested 100000 deep", NestedNodes(), false},
        {"arrays nested 100000 deep", NestedArrays(), false},
        {"a chain of 100000 references", ReferenceChain(), false},
    };
    for (const Case& c : cases) {
        const std::size_t total = BytesToRead(c.stream, c.error);
        RecordProperty(c.name, std::to_string(total) + " / " + std::to_string(c.stream.size()));
        std::cout << c.name << ": " << total << " bytes at most for " << c.stream.size() << "\n";
        EXPECT_LE(total, kFactor * c.stream.size() + kFixed)
            << c.name << ": " << total << " bytes for a stream of " << c.stream.size();
    }
}

}  // namespace
}  // namespace fd
