// Small hand-built streams for the reader tests: a linked "Node" class whose one member refers
// to another Node, and helpers to patch bytes of a stream.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/nrbf/NrbfWriter.h"

namespace fd::test {

inline constexpr std::int32_t kNodeLibrary = 2;

inline const std::array<NrbfMemberSpec, 2> kNodeMembers = {{
    {"value", NrbfBinaryType::Primitive, NrbfPrimitive::Int32},
    {"next", NrbfBinaryType::Class, NrbfPrimitive::None, "Node", kNodeLibrary},
}};

// Header and library; the root is object 1.
inline NrbfWriter NodeStream() {
    NrbfWriter w;
    w.Header(1);
    w.Library(kNodeLibrary, "Lib");
    return w;
}

inline void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

}  // namespace fd::test
