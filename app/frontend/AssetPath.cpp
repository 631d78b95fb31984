#include "frontend/AssetPath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fd {

namespace {
bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}
}  // namespace

std::string AssetPath(std::string_view relative) {
    const std::filesystem::path rel{std::string(relative)};
    if (const char* env = std::getenv("FIGHTDECK_ASSETS"); env != nullptr && *env != '\0') {
        const std::filesystem::path p = std::filesystem::path(env) / rel;
        if (Exists(p)) return p.string();
    }
    return (std::filesystem::path(FD_SOURCE_DIR "/assets") / rel).string();
}

}  // namespace fd
