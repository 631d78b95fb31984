#include "core/SaveFileDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/SaveRecords.h"
#include "platform/nrbf/NrbfError.h"

namespace fd {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::size_t Find(const Bytes& bytes, const Bytes& pattern) {
    const auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    EXPECT_NE(it, bytes.end());
    return static_cast<std::size_t>(it - bytes.begin());
}

void PutInt32(Bytes& bytes, std::size_t at, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// A small file may claim a list count as large as its capacity; the records it actually holds
// bound what decoding sets aside for them.
TEST(SaveFileDecoderTest, AHugeListCountIsAnErrorNotAHugeAllocation) {
    CharacterList empty;
    empty.capacity = 0x7fffffff;
    empty.version = 0;
    Bytes bytes = EncodeCharacterList(empty);
    // The list record's values: reference to the array, _size 0, _version 0.
    const std::size_t sizeAt = Find(bytes, {9, 4, 0, 0, 0, 0, 0, 0, 0}) + 5;
    PutInt32(bytes, sizeAt, 0x7fffffff);
    const std::size_t arrayAt = Find(bytes, {7, 4, 0, 0, 0, 0});
    try {
        DecodeCharacterList(bytes);
        ADD_FAILURE() << "accepted";
    } catch (const NrbfError& e) {
        EXPECT_NE(std::string(e.what()).find("expected a record at list index 0, found null"),
                  std::string::npos)
            << e.what();
        EXPECT_EQ(e.offset(), arrayAt);
    }
}

}  // namespace
}  // namespace fd
