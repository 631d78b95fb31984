#include "platform/nrbf/NrbfGraph.h"

#include <algorithm>

namespace fd {

const NrbfObject* NrbfGraph::Find(std::int32_t id) const {
    const auto it = std::lower_bound(index_.begin(), index_.end(), std::pair(id, std::uint32_t{0}));
    return it == index_.end() || it->first != id ? nullptr : &objects_[it->second];
}

std::string_view NrbfGraph::LibraryName(std::int32_t libraryId) const {
    for (const auto& lib : libraries_) {
        if (lib.id == libraryId) return Text(lib.name);
    }
    return {};
}

}  // namespace fd
