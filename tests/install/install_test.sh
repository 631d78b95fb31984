#!/bin/sh
# The installed game, from the build that ctest runs in (its targets are already built):
#   install_test.sh BUILD_DIR WORK_DIR VERSION
# installs the build into a temporary prefix and packages it for Debian; plays a short script
# with the installed game from another directory, checks a missing data folder is refused
# before anything is written; validates the desktop entry and the AppStream entry; and checks
# the package's file list, its dependencies and lintian (no warning at all). Building from a
# copy of the sources, twice, into byte-identical packages is reproducible_test.sh's.
set -eu
build=$1
work=$2
version=$3
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
fail() {
  echo "install test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
sh "$(dirname "$0")/check_installed.sh" "$prefix" "$work" "$version"
sh "$(dirname "$0")/check_package.sh" "$work/package/fightdeck_${version}_amd64.deb" "$work"
