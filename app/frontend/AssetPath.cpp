#include "frontend/AssetPath.h"

#include "AssetLocator.h"

namespace fd {

std::string AssetPath(std::string_view relative) {
    return Assets().Asset(relative).string();
}

}  // namespace fd
