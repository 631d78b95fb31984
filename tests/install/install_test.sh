#!/bin/sh
# The installed game, away from its sources:
#   install_test.sh SOURCE_DIR WORK_DIR VERSION
# copies the source tree, builds it (release preset), installs it into a temporary prefix and
# builds the Debian package; removes the copy (build tree included); then plays a short script
# with the installed game from another directory, checks a missing data folder is refused
# before anything is written, and checks the package's file list (and lintian, when present).
set -eu
src=$1
work=$2
version=$3
rm -rf "$work"
mkdir -p "$work"
copy=$work/source
prefix=$work/prefix
fail() {
  echo "install test: $*" >&2
  exit 1
}

mkdir -p "$copy"
tar -C "$src" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
(
  cd "$copy"
  # Compiling the copy reuses the cache of the build it came from, when there is one.
  export CCACHE_BASEDIR="$copy"
  cmake --preset release -DFD_BENCHMARKS=OFF >/dev/null
  cmake --build --preset release -j 4 --target fd_installables >/dev/null
  cmake --install build/release --prefix "$prefix" >/dev/null
  cd build/release
  cpack -G DEB -B "$work/package" >/dev/null
)
rm -rf "$copy"
[ ! -e "$copy" ] || fail "the source copy is still there"

# Played from another directory, on a fresh data directory.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
exe=$prefix/bin/fightdeck
[ "$("$exe" --version)" = "fightdeck $version" ] || fail "--version: $("$exe" --version)"
"$exe" --help | grep -q "fightdeck save show FILE" || fail "--help lacks the save commands"
cat >short.fds <<'SCRIPT'
await screen MainMenuScreen 5
await PlayButton shown
screenshot menu.png
SCRIPT
"$exe" play --headless --data-dir "$work/saves" --script short.fds || fail "the script failed"
[ -s menu.png ] || fail "no screenshot"

# Without its data folder the game stops with one line and writes nothing.
mv "$prefix/share/fightdeck" "$work/moved"
status=0
"$exe" play --headless --data-dir "$work/saves2" --script short.fds 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "exit $status without the data folder"
[ "$(wc -l <err.txt)" -eq 1 ] || fail "not one line: $(cat err.txt)"
grep -q "looked in $prefix/share/fightdeck" err.txt || fail "where it looked: $(cat err.txt)"
[ ! -e "$work/saves2" ] || fail "the data directory was created"
mv "$work/moved" "$prefix/share/fightdeck"

# The package.
deb=$work/package/fightdeck_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work/package")"
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||' >files.txt
for f in usr/games/fightdeck usr/share/fightdeck/data/fighters.json \
  usr/share/fightdeck/assets/fonts/DejaVuSans.ttf usr/share/fightdeck/assets/fonts/LICENSE \
  usr/share/applications/fightdeck.desktop usr/share/icons/hicolor/128x128/apps/fightdeck.png \
  usr/share/man/man6/fightdeck.6.gz usr/share/doc/fightdeck/copyright \
  usr/share/doc/fightdeck/changelog.gz usr/lib/games/fightdeck/fightdeck_frontend.so; do
  grep -qx "$f" files.txt || fail "the package lacks $f"
done
outside=$(grep -v -e '^$' -e '^usr/$' -e '^usr/games/' -e '^usr/share/' -e '^usr/lib/' files.txt || true)
[ -z "$outside" ] || fail "the package holds files outside usr/games, usr/share and usr/lib: $outside"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "no SDL2 dependency: $(dpkg-deb -f "$deb" Depends)"
if command -v lintian >/dev/null 2>&1; then
  lintian --tag-display-limit 0 "$deb" >lintian.txt 2>&1 || true
  cat lintian.txt
  if grep -q '^E:' lintian.txt; then fail "lintian reports errors"; fi
fi
echo "package: $(du -k "$deb" | cut -f1) KiB; Depends: $(dpkg-deb -f "$deb" Depends)"
