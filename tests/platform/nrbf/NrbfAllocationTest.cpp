// Reading never asks for much more memory than the stream's own size, whatever lengths and
// counts the stream declares. The reader takes all its memory from the resource it is given,
// so a counting resource sees every byte.
#include <gtest/gtest.h>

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
    std::size_t total = 0;  // every byte ever requested

  private:
    void* do_allocate(std::size_t bytes, std::size_t align) override {
        total += bytes;
        return std::pmr::new_delete_resource()->allocate(bytes, align);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t align) override {
        std::pmr::new_delete_resource()->deallocate(p, bytes, align);
    }
    bool do_is_equal(const memory_resource& other) const noexcept override {
        return this == &other;
    }
};

// The bound: a small multiple of the stream size plus a fixed allowance for the containers'
// first allocations.
constexpr std::size_t kFactor = 16;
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
    return counting.total;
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
    };
    for (const Case& c : cases) {
        const std::size_t total = BytesToRead(c.stream, c.error);
        RecordProperty(c.name, std::to_string(total) + " / " + std::to_string(c.stream.size()));
        EXPECT_LE(total, kFactor * c.stream.size() + kFixed)
            << c.name << ": " << total << " bytes for a stream of " << c.stream.size();
    }
}

}  // namespace
}  // namespace fd
