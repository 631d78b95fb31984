#include <gtest/gtest.h>

#include <limits>

#include "core/SaveRecords.h"

namespace fd {
namespace {

// A list's empty slots cost one null run in the file, so a huge capacity stays a small file
// (it used to reserve five bytes per slot up front, gigabytes for the largest capacity).
TEST(SaveRecordsCapacityTest, HugeCapacityEncodesSmallAndReadsBack) {
    CharacterList list;
    list.characterList.resize(2);
    list.capacity = std::numeric_limits<std::int32_t>::max();
    list.version = 9;
    const auto bytes = EncodeCharacterList(list);
    EXPECT_LT(bytes.size(), 2048U);
    const CharacterList back = DecodeCharacterList(bytes);
    EXPECT_EQ(back.capacity, list.capacity);
    EXPECT_EQ(back.characterList.size(), 2U);
}

}  // namespace
}  // namespace fd
