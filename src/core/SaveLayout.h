// How the two save files lay out their object graph, as the game writes them and as the
// reference serializer does: the ids it gives the root, the library, the list and its array
// and the first record, and the type name of the list of records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fd::save_layout {

inline constexpr std::int32_t kRootId = 1;
inline constexpr std::int32_t kLibraryId = 2;
inline constexpr std::int32_t kListId = 3;
inline constexpr std::int32_t kArrayId = 4;
inline constexpr std::int32_t kFirstRecordId = 5;

inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[Characters, ";
inline constexpr std::string_view kListSuffix = "]]";

// The list's type name, which embeds the full name of the records' library.
inline std::string ListTypeName(std::string_view library) {
    std::string name;
    name.reserve(kListPrefix.size() + library.size() + kListSuffix.size());
    name.append(kListPrefix).append(library).append(kListSuffix);
    return name;
}

}  // namespace fd::save_layout
