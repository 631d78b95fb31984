// Where the game keeps its persistent files (save files, preferences).
//
// The first non-empty of: the --data-dir value, $FIGHTDECK_DATA_DIR, $XDG_DATA_HOME/fightdeck
// (an absolute XDG_DATA_HOME only; a relative one is ignored as the XDG rules ask),
// $HOME/.local/share/fightdeck. A relative choice is made absolute against the current
// directory, so a later change of directory does not move the data. The environment comes
// in through a getter so tests never touch the real one:
//
//   const std::string dir = OpenDataDirectory(args.dataDir, SystemEnvironment);
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace fd {

// Returns the variable's value, or nothing when it is unset.
using EnvironmentGetter = std::function<std::optional<std::string>(const std::string& name)>;

// Reads the process environment.
std::optional<std::string> SystemEnvironment(const std::string& name);

// The chosen directory, absolute, without a trailing separator ("/" stays "/"). Nothing is
// created. Throws IoError when no source gives a directory.
std::string ResolveDataDirectory(const std::optional<std::string>& commandLineValue,
                                 const EnvironmentGetter& environment);

// Resolves the directory and creates it when missing, parents included, each new directory
// readable by its owner only (0700); an existing directory keeps its permissions. Throws
// IoError naming the path when it cannot be created or is not a directory.
std::string OpenDataDirectory(const std::optional<std::string>& commandLineValue,
                              const EnvironmentGetter& environment);

// Creates `path` like OpenDataDirectory does; throws IoError.
void CreateDataDirectory(const std::string& path);

}  // namespace fd
