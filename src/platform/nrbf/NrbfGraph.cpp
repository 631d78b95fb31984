/*
 * Looks up objects and library names by stream id, with binary searches over tables that
 * NrbfReader sorts before returning the graph.
 */
#include "platform/nrbf/NrbfGraph.h"

#include <algorithm>

namespace fd {

const NrbfObject* NrbfGraph::Find(std::int32_t id) const {
    // Index 0 makes the smallest pair for this id, so the search lands on its entry.
    const auto it = std::lower_bound(index_.begin(), index_.end(), std::pair(id, std::uint32_t{0}));
    return it == index_.end() || it->first != id ? nullptr : &objects_[it->second];
}

std::string_view NrbfGraph::LibraryName(std::int32_t libraryId) const {
    // Sorted by id once the stream is read.
    const auto it =
        std::lower_bound(libraries_.begin(), libraries_.end(), libraryId,
                         [](const Library& lib, std::int32_t id) { return lib.id < id; });
    return it == libraries_.end() || it->id != libraryId ? std::string_view() : Text(it->name);
}

}  // namespace fd
