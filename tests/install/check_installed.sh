#!/bin/sh
# Checks a game installed into PREFIX: check_installed.sh PREFIX WORK_DIR VERSION
# Checks every installed data file, plays a short script from another directory on a fresh data
# directory, checks that without its data folder it stops with one line before writing anything,
# and validates the desktop entry and the AppStream entry it installed.
set -eu
prefix=$1
work=$2
version=$3
fail() {
  echo "install test: $*" >&2
  exit 1
}

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
exe=$prefix/bin/fightdeck
[ "$("$exe" --version)" = "fightdeck $version" ] || fail "--version: $("$exe" --version)"
"$exe" --help | grep -q "fightdeck save show FILE" || fail "--help lacks the save commands"
# Every data file the package installed reads as the game will read it.
"$exe" check >check.txt 2>&1 || fail "fightdeck check refuses the installed data: $(cat check.txt)"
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

# The fonts are links to the system's, which exist.
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  [ -L "$prefix/share/fightdeck/assets/fonts/$font" ] || fail "$font is not a link"
  [ -f "$prefix/share/fightdeck/assets/fonts/$font" ] || fail "$font links to nothing"
done

desktop-file-validate "$prefix/share/applications/fightdeck.desktop" ||
  fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net --pedantic \
  "$prefix/share/metainfo/org.example.fightdeck.metainfo.xml" >appstream.txt 2>&1 ||
  fail "appstreamcli refuses the AppStream entry: $(cat appstream.txt)"
