// The object graph that NrbfReader makes of a whole MS-NRBF stream.
//
// Objects are class instances, strings and arrays, each under its stream id. Their values
// (class members in member order, array elements in index order) are primitives, nulls or
// references; a reference names another object, and after a successful read every reference
// is resolved (Target) and the graph has no cycles. A run of nulls in an array is kept as one
// Null value whose NullCount() is the run's length, so an array's values cover Length()
// elements without holding one value per null.
//
// All text (class, member, library names and string contents) lives in one buffer and is
// handed out as string_views that stay valid as long as the graph. Every container takes its
// memory from the resource the reader was given.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/nrbf/NrbfTypes.h"

namespace fd {

// A stretch of the graph's text buffer.
struct NrbfText {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

struct NrbfValue {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    Kind kind = Kind::Null;
    NrbfPrimitive primitive = NrbfPrimitive::None;
    // Null: the run length. Primitive: the raw little-endian bits, low word first.
    // Reference: the target id, then the target's object index once resolved.
    std::uint32_t lo = 0;
    std::uint32_t hi = 0;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsReference() const { return kind == Kind::Reference; }
    std::uint32_t NullCount() const { return lo; }
    std::int32_t ReferenceId() const { return static_cast<std::int32_t>(lo); }
    std::uint64_t Bits() const { return (std::uint64_t{hi} << 32) | lo; }
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(lo); }
    float AsSingle() const { return std::bit_cast<float>(lo); }
};

struct NrbfTypeInfo {
    NrbfBinaryType type = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::None;  // Primitive and PrimitiveArray
    NrbfText className;                             // SystemClass and Class
    std::int32_t libraryId = 0;                     // Class
};

struct NrbfMember {
    NrbfText name;
    NrbfTypeInfo type;
};

struct NrbfClass {
    NrbfText name;
    std::int32_t libraryId = 0;  // 0 for a system class
    std::uint32_t firstMember = 0;
    std::uint32_t memberCount = 0;
    std::size_t offset = 0;  // where its describing record starts
};

struct NrbfArray {
    NrbfTypeInfo elementType;
    std::int32_t length = 0;  // number of elements
};

struct NrbfObject {
    enum class Kind : std::uint8_t { Class, String, Array };

    Kind kind = Kind::Class;
    std::int32_t id = 0;
    std::uint32_t info = 0;  // Class: index of its class; Array: index of its array info
    NrbfText text;           // String
    std::uint32_t firstValue = 0;
    std::uint32_t valueCount = 0;
    std::uint32_t offset = 0;  // where its record starts
};

class NrbfGraph {
  public:
    explicit NrbfGraph(std::pmr::memory_resource* memory)
        : objects_(memory),
          values_(memory),
          classes_(memory),
          arrays_(memory),
          members_(memory),
          libraries_(memory),
          text_(memory),
          index_(memory) {}

    const NrbfObject& Root() const { return objects_[rootIndex_]; }
    std::span<const NrbfObject> Objects() const { return objects_; }
    // The object with this id, or null.
    const NrbfObject* Find(std::int32_t id) const;
    // The object a resolved reference points at.
    const NrbfObject& Target(const NrbfValue& reference) const { return objects_[reference.hi]; }

    std::span<const NrbfValue> Values(const NrbfObject& object) const {
        return {values_.data() + object.firstValue, object.valueCount};
    }
    const NrbfClass& ClassOf(const NrbfObject& object) const { return classes_[object.info]; }
    const NrbfArray& ArrayOf(const NrbfObject& object) const { return arrays_[object.info]; }
    std::span<const NrbfMember> Members(const NrbfClass& cls) const {
        return {members_.data() + cls.firstMember, cls.memberCount};
    }
    std::string_view Text(NrbfText text) const {
        return std::string_view(text_).substr(text.offset, text.size);
    }
    // Name of the library with this id; empty when there is none.
    std::string_view LibraryName(std::int32_t libraryId) const;

  private:
    friend class NrbfReader;

    struct Library {
        std::int32_t id;
        NrbfText name;
    };

    std::pmr::vector<NrbfObject> objects_;
    std::pmr::vector<NrbfValue> values_;
    std::pmr::vector<NrbfClass> classes_;
    std::pmr::vector<NrbfArray> arrays_;
    std::pmr::vector<NrbfMember> members_;
    std::pmr::vector<Library> libraries_;
    std::pmr::string text_;
    // (object id, object index), sorted by id.
    std::pmr::vector<std::pair<std::int32_t, std::uint32_t>> index_;
    std::uint32_t rootIndex_ = 0;
};

}  // namespace fd
