#include "platform/nrbf/NrbfGraph.h"

namespace fd {

const NrbfObject* NrbfGraph::Find(std::int32_t id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &objects_[it->second];
}

std::string_view NrbfGraph::LibraryName(std::int32_t libraryId) const {
    for (const auto& lib : libraries_) {
        if (lib.id == libraryId) return Text(lib.name);
    }
    return {};
}

}  // namespace fd
