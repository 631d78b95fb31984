/*
 * Maps a picture name to a file under one folder and, on demand, to a texture. Resolve checks the
 * name's text first and the disk second, throwing at the first failure. Load runs Resolve and the
 * decoder once per name, turns an exception into a warning and a null texture, and keeps either
 * result.
 */
#include "platform/scene/TextureSource.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"

namespace fd {

TextureSource::TextureSource(std::filesystem::path folder, Decoder decode)
    : folder_(std::move(folder)), decode_(std::move(decode)) {}

std::filesystem::path TextureSource::Resolve(std::string_view name) const {
    const std::string quoted = "\"" + std::string(name) + "\"";
    const std::filesystem::path relative(name);
    if (name.empty()) throw TextureError("a picture needs a file name");
    if (!relative.is_relative() || relative.has_root_name() || relative.has_root_directory()) {
        throw TextureError("picture " + quoted + " is not a path relative to the game's pictures");
    }
    // Whole parts are compared, so "a..b.png" passes, while "a/../b.png" is refused even though it
    // would stay inside.
    for (const auto& part : relative) {
        if (part == "..") throw TextureError("picture " + quoted + " leaves the game's pictures");
    }
    const std::filesystem::path file = folder_ / relative;
    std::error_code ec;
    // A link inside the folder may still point out of it: compare where it really is.
    const std::filesystem::path real = std::filesystem::canonical(file, ec);
    if (ec || !std::filesystem::is_regular_file(real, ec)) {
        throw TextureError("picture " + quoted + " does not exist in " + folder_.string());
    }
    const std::filesystem::path base = std::filesystem::canonical(folder_, ec);
    // Compared part by part, not as text, so a folder "/g/pics" does not accept "/g/pics2/a.png".
    // If the folder cannot be resolved, base is empty and would match everything, hence the test
    // of ec.
    const auto [end, unused] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    if (ec || end != base.end()) {
        throw TextureError("picture " + quoted + " leaves the game's pictures");
    }
    return file;
}

TexturePtr TextureSource::Load(std::string_view name) {
    if (const auto found = loaded_.find(name); found != loaded_.end()) return found->second;
    TexturePtr texture;
    try {
        const std::filesystem::path file = Resolve(name);
        if (decode_) texture = decode_(file.string());
    } catch (const std::exception& e) {
        Log::Warning(e.what());
    }
    loaded_.emplace(std::string(name), texture);
    return texture;
}

}  // namespace fd
