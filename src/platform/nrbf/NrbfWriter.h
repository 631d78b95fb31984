// Writes MS-NRBF records into one growing byte buffer.
//
// The writer knows the record layouts and nothing of the objects being written: the caller
// assigns ids, orders the records and writes member values right after their class record, as
// the format requires. Reserve the expected size up front so encoding appends without
// reallocating; Take() hands the bytes over.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/nrbf/NrbfTypes.h"

namespace fd {

// One member of a class record: its name, binary type and the additional type information
// that type carries (a primitive type for Primitive and PrimitiveArray, a class name for
// SystemClass, a class name and library id for Class).
struct NrbfMemberSpec {
    std::string_view name;
    NrbfBinaryType type = NrbfBinaryType::Primitive;
    NrbfPrimitive primitive = NrbfPrimitive::None;
    std::string_view className = {};
    std::int32_t libraryId = 0;
};

class NrbfWriter {
  public:
    explicit NrbfWriter(std::size_t reserveBytes = 0) : bytes_(reserveBytes) {}

    void Header(std::int32_t rootId, std::int32_t headerId = -1);
    void Library(std::int32_t libraryId, std::string_view name);
    void ClassWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                  std::span<const NrbfMemberSpec> members, std::int32_t libraryId);
    void SystemClassWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                        std::span<const NrbfMemberSpec> members);
    void ClassWithId(std::int32_t objectId, std::int32_t metadataId);
    void ObjectString(std::int32_t objectId, std::string_view value);
    // A single-dimension array of class-typed elements; its elements follow as records.
    void ClassArray(std::int32_t objectId, std::int32_t length, std::string_view elementClass,
                    std::int32_t libraryId);
    void MemberReference(std::int32_t id);
    void ObjectNull();
    // A run of count null array elements in the shortest form the format has: one object
    // null, a short run (2 to 255) or a long run (256 and more). Nothing for count <= 0.
    void Nulls(std::int32_t count);
    void MessageEnd();

    void Byte(std::uint8_t value) {
        Ensure(1);
        bytes_[size_++] = value;
    }
    void Int32(std::int32_t value) {
        Ensure(4);
        const auto u = static_cast<std::uint32_t>(value);
        std::uint8_t* p = bytes_.data() + size_;
        p[0] = static_cast<std::uint8_t>(u);
        p[1] = static_cast<std::uint8_t>(u >> 8);
        p[2] = static_cast<std::uint8_t>(u >> 16);
        p[3] = static_cast<std::uint8_t>(u >> 24);
        size_ += 4;
    }
    void Single(float value) {
        Int32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
    }
    void Lps(std::string_view text);

    // Bytes an LPS string of this text takes.
    static std::size_t LpsSize(std::string_view text);

    std::size_t Size() const { return size_; }
    // A copy of the bytes written so far.
    std::vector<std::uint8_t> Bytes() const {
        return {bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(size_)};
    }
    std::vector<std::uint8_t> Take() {
        bytes_.resize(size_);
        size_ = 0;
        return std::move(bytes_);
    }

  private:
    void Record(NrbfRecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    // Writing past the reserved size grows the buffer by doubling.
    void Ensure(std::size_t n) {
        if (n > bytes_.size() - size_) bytes_.resize(std::max(2 * bytes_.size(), size_ + n));
    }
    void ClassInfo(std::int32_t objectId, std::string_view className,
                   std::span<const NrbfMemberSpec> members);
    void MemberTypes(std::span<const NrbfMemberSpec> members);

    std::vector<std::uint8_t> bytes_;  // sized ahead; the first size_ bytes are written
    std::size_t size_ = 0;
};

}  // namespace fd
