/*
 * Works out the game's root folder, checks that it is whole and builds paths below it.
 * LocateAssets takes its candidates from AssetCandidates and throws AssetError when none exists or
 * a required entry is missing from the one found. Assets does this on first use, starting from the
 * executable's path, and keeps the result; a folder handed over earlier through UseAssets spares
 * it the search. The two share that folder under one mutex.
 */
#include "AssetLocator.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#endif

#include <memory>
#include <mutex>
#include <system_error>

namespace fd {

namespace fs = std::filesystem;

namespace {

std::mutex gAssetsMutex;
std::unique_ptr<AssetFolder> gAssets;

// An error, such as a denied permission, counts as "not a directory" instead of throwing, so
// LocateAssets moves on or lists the entry as missing.
bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string Join(const std::vector<fs::path>& paths) {
    std::string text;
    for (const fs::path& p : paths) {
        if (!text.empty()) text += ", ";
        text += p.string();
    }
    return text;
}

}  // namespace

fs::path AssetFolder::Data(std::string_view relative) const {
    return root_ / "data" / fs::path(std::string(relative));
}

fs::path AssetFolder::Asset(std::string_view relative) const {
    return root_ / "assets" / fs::path(std::string(relative));
}

std::vector<fs::path> AssetCandidates(const std::optional<std::string>& explicitRoot,
                                      const fs::path& executable) {
    if (explicitRoot) return {fs::path(*explicitRoot)};
    if (executable.empty()) return {};
    // Dropping the file name and then its folder turns /usr/bin/fightdeck into /usr, hence
    // /usr/share/fightdeck.
    return {(executable.parent_path().parent_path() / "share" / "fightdeck").lexically_normal()};
}

AssetFolder LocateAssets(const std::optional<std::string>& explicitRoot,
                         const fs::path& executable) {
    const std::vector<fs::path> candidates = AssetCandidates(explicitRoot, executable);
    for (const fs::path& root : candidates) {
        if (!IsDirectory(root)) continue;
        std::string missing;
        for (std::string_view file : kRequiredAssetFiles) {
            const bool folder = file.ends_with('/');
            // The slash is only a marker: "data/scenes/" is looked up as ROOT/data/scenes, while
            // the message shows it as listed.
            const fs::path path = root / (folder ? file.substr(0, file.size() - 1) : file);
            if (folder ? IsDirectory(path) : IsFile(path)) continue;
            if (!missing.empty()) missing += ", ";
            missing += file;
        }
        if (!missing.empty()) {
            throw AssetError("the game data in " + root.string() + " is damaged: " + missing +
                             " missing");
        }
        return AssetFolder(root);
    }
    if (explicitRoot) throw AssetError("no game data folder at " + Join(candidates));
    throw AssetError("no game data found; looked in " + Join(candidates) +
                     " (--assets DIR names the folder)");
}

fs::path ExecutablePath() {
#ifdef __EMSCRIPTEN__
    // The web build under node is its script; in a browser there is none (the page names the
    // asset folder).
    char* script = reinterpret_cast<char*>(EM_ASM_INT({
        var node = typeof process == "object" && process.argv && process.argv.length > 1;
        return node ? allocateUTF8(process.argv[1]) : 0;
    }));
    if (script == nullptr) return {};
    fs::path path(script);
    // allocateUTF8 took this string from the C heap; the path holds its own copy by now.
    std::free(script);
    return path;
#endif
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

AssetFolder Assets() {
    const std::lock_guard lock(gAssetsMutex);
    if (!gAssets) {
        // If locating throws, gAssets stays empty and the next call searches again.
        gAssets = std::make_unique<AssetFolder>(LocateAssets(std::nullopt, ExecutablePath()));
    }
    // A copy, so the caller's folder survives a later UseAssets.
    return *gAssets;
}

void UseAssets(AssetFolder folder) {
    const std::lock_guard lock(gAssetsMutex);
    gAssets = std::make_unique<AssetFolder>(std::move(folder));
}

}  // namespace fd
