#!/bin/sh
# Builds the game twice from copies of the source tree in two different folders, as
# reproducible-build checkers do, and checks that the two Debian packages are byte-identical;
# then installs one copy into a temporary prefix, removes both copies, and checks the installed
# game away from its sources (check_installed.sh) and the package (check_package.sh).
#   tests/install/reproducible_test.sh [WORK_DIR]     (default: build/reproducible)
# .ci/run runs it; it takes two release builds of the game (no tests, no benchmarks).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
work=${1:-$src/build/reproducible}
version=$(sed -n 's/^project(fightdeck VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
fail() {
  echo "reproducible build: $*" >&2
  exit 1
}

jobs=${FD_JOBS:-$(nproc)}
for copy in one/fightdeck another/place/with-a-longer-name; do
  dir=$work/$copy
  mkdir -p "$dir"
  (cd "$src" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -cf - 2>/dev/null) |
    tar -C "$dir" -xf -
  (
    cd "$dir"
    cmake --preset release -DFD_BENCHMARKS=OFF >/dev/null
    cmake --build --preset release -j "$jobs" --target fd_installables >/dev/null
    cd build/release
    cpack -G DEB -B "$dir/package" >/dev/null
  )
done
a=$work/one/fightdeck/package/fightdeck_${version}_amd64.deb
b=$work/another/place/with-a-longer-name/package/fightdeck_${version}_amd64.deb
cmp "$a" "$b" || fail "the packages of two builds differ: $a $b (diffoscope tells how)"
cp "$a" "$work/fightdeck.deb"

cmake --install "$work/one/fightdeck/build/release" --prefix "$work/prefix" >/dev/null
rm -rf "$work/one" "$work/another"
[ ! -e "$work/one" ] || fail "the source copy is still there"
sh "$here/check_installed.sh" "$work/prefix" "$work" "$version"
sh "$here/check_package.sh" "$work/fightdeck.deb" "$work"
echo "reproducible build: two builds gave the same package ($(du -k "$work/fightdeck.deb" | cut -f1) KiB)"
