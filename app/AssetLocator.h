// Where the game's shipped files are: the fighters' stock data, the scene files, the fonts.
//
// They sit in one folder laid out as the source tree lays them out:
//
//   ROOT/data/fighters.json   ROOT/data/scenes/...   ROOT/assets/fonts/DejaVuSans.ttf ...
//
// The game finds ROOT at ../share/fightdeck beside its own executable: installed,
// /usr/bin/fightdeck -> /usr/share/fightdeck; in a build, BUILD/app/fightdeck (and the tests and
// benchmarks one folder below BUILD) -> BUILD/share/fightdeck, which holds links into the source
// tree, so the game and its tests run from a build without installing and no path of the build
// is compiled in. `--assets DIR` names ROOT outright instead.
//
// The folder found must hold every file in kRequiredAssetFiles, or locating fails naming it: a
// damaged installation is reported, not papered over by some other copy.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fd {

// What a usable asset folder must hold, relative to it (a trailing '/' marks a folder).
inline constexpr std::string_view kRequiredAssetFiles[] = {
    "data/fighters.json",
    "data/scenes/",
    "assets/fonts/DejaVuSans.ttf",
};

// The exit status of a game that cannot start for want of its asset folder.
inline constexpr int kAssetExit = 2;

class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AssetFolder {
  public:
    explicit AssetFolder(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }
    // A file under data/ ("fighters.json", "scenes").
    std::filesystem::path Data(std::string_view relative) const;
    // A file under assets/ ("fonts/DejaVuSans.ttf").
    std::filesystem::path Asset(std::string_view relative) const;

  private:
    std::filesystem::path root_;
};

// The folders looked at, in order: `explicitRoot` alone when given, else
// EXECUTABLE_DIR/../share/fightdeck and then the build tree's share/fightdeck (without
// repeats).
std::vector<std::filesystem::path> AssetCandidates(const std::optional<std::string>& explicitRoot,
                                                   const std::filesystem::path& executable);

// The first existing candidate, checked. Throws AssetError with one line naming where it
// looked and what is missing.
AssetFolder LocateAssets(const std::optional<std::string>& explicitRoot,
                         const std::filesystem::path& executable);

// This process's executable (/proc/self/exe); empty when it cannot be read.
std::filesystem::path ExecutablePath();

// The folder this process uses: the one given to UseAssets, else located once from the
// executable (throws AssetError when there is none).
AssetFolder Assets();
void UseAssets(AssetFolder folder);

}  // namespace fd
