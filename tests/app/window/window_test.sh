#!/bin/sh
# Plays the game in a real window on a virtual X server and drives it with real X events:
#   window_test.sh FIGHTDECK WORKDIR
# 1. the main menu is shown in a 540 x 960 window;
# 2. a click on the story button brings up the card collection (the window's picture changes
#    and the game reports the new screen);
# 3. the window is resized to a square, the canvas is letterboxed with black bars, and a click
#    on the back button, through the bars' offset, leads back to the main menu;
# 4. the game ends its script and exits with status 0.
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are missing, unless FD_REQUIRE_X=1.
set -u

exe=$(realpath "$1")
work=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)

skip() {
    if [ "${FD_REQUIRE_X:-}" = 1 ]; then
        echo "window test: $1, and FD_REQUIRE_X=1 asks for it" >&2
        exit 1
    fi
    echo "window test skipped: $1"
    exit 77
}
fail() {
    echo "window test FAILED: $*" >&2
    if [ -s "$work/game.err" ]; then
        echo "--- the game's error output:" >&2
        cat "$work/game.err" >&2
    fi
    exit 1
}

for tool in Xvfb xdotool import compare identify; do
    command -v "$tool" >/dev/null 2>&1 ||
        skip "$tool is not installed (Debian packages: xvfb, xdotool, imagemagick)"
done

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

xvfb_pid=""
game_pid=""
cleanup() {
    if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Waits up to $1 tenths of a second for the command in the remaining arguments to succeed.
wait_for() {
    tenths=$1
    shift
    while ! "$@"; do
        [ "$tenths" -le 0 ] && return 1
        tenths=$((tenths - 1))
        sleep 0.1
    done
}

# The X server picks a free display number itself and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
echo "X server on $DISPLAY"

# No sound card is needed for this. Under the sanitizers, leak checks are left to the headless
# tests: the system libraries behind a real display (D-Bus, the GL driver) keep allocations
# until the process exits. Every other check stays on.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy "$exe" play --window 540x960 --data-dir "$work/data" \
    --script "$here/click_story.fds" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

win=$(timeout 60 xdotool search --sync --onlyvisible --name '^fightdeck$' | head -n 1)
[ -n "$win" ] || fail "no window named fightdeck appeared within 60 s"
wait_for 600 test -s ready.json || fail "the main menu was not reported within 60 s"
grep -q '"screen":"MainMenuScreen"' ready.json || fail "not the main menu: $(cat ready.json)"

geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 540x960 ] || fail "the window is $geometry, not 540x960"

# ImageMagick's compare prints the number of differing pixels on stderr (exit 1 means "they
# differ", 2 an error).
differing_pixels() {
    compare -metric AE "$1" "$2" null: 2>&1
    [ $? -le 1 ]
}
# "srgb(R,G,B)" of one pixel.
pixel() {
    identify -format "%[pixel:p{$2,$3}]" "$1"
}

# A frame or two after the dump the menu is on screen.
sleep 0.5
import -window "$win" png:menu.png || fail "cannot take a screenshot of the window"

# The story button's centre is (540, 1320) on the 1080 x 1920 canvas (y up); the window shows
# the canvas at half size, y down: (270, 300).
xdotool mousemove --window "$win" 270 300 click 1
wait_for 300 test -s collection.json || fail "the click on the story button did nothing in 30 s"
grep -q '"screen":"CharacterPool"' collection.json ||
    fail "the card collection was not shown: $(cat collection.json)"
# A tenth of the window at least: the whole menu gave way to another screen. The window shows
# it once its frames catch up with the dump (slower under the sanitizers or a loaded machine,
# and a screen change may fade in): look again every half second, for at most 20 s.
tenths=200
while :; do
    sleep 0.5
    import -window "$win" png:collection.png || fail "cannot take a screenshot of the window"
    changed=$(differing_pixels menu.png collection.png) || fail "compare failed: $changed"
    [ "$changed" -ge 51840 ] && break
    [ "$tenths" -gt 0 ] || fail "only $changed pixels changed after the click"
    tenths=$((tenths - 5))
done
echo "the click changed $changed of 518400 pixels"

# Resized to 960 x 960 the canvas is 540 x 960 in the middle, between black bars 210 wide.
# Moved to the corner first, so that all of it is on the screen for the screenshot.
xdotool windowmove "$win" 0 0
xdotool windowsize "$win" 960 960
wait_for 100 sh -c "xdotool getwindowgeometry $win | grep -q 'Geometry: 960x960'" ||
    fail "the window was not resized"
# The same patience for the first frame drawn at the new size.
tenths=200
while :; do
    sleep 0.5
    import -window "$win" png:resized.png || fail "cannot take a screenshot of the window"
    size=$(identify -format '%wx%h' resized.png)
    left=$(pixel resized.png 100 480)
    right=$(pixel resized.png 860 480)
    inside=$(pixel resized.png 480 480)
    [ "$size" = 960x960 ] && [ "$left" = "srgb(0,0,0)" ] && [ "$right" = "srgb(0,0,0)" ] &&
        [ "$inside" != "srgb(0,0,0)" ] && break
    [ "$tenths" -gt 0 ] || break
    tenths=$((tenths - 5))
done
[ "$size" = 960x960 ] || fail "the screenshot of the resized window is $size"
[ "$left" = "srgb(0,0,0)" ] || fail "no black bar at the window's left: $left"
[ "$right" = "srgb(0,0,0)" ] || fail "no black bar at the window's right: $right"
[ "$inside" != "srgb(0,0,0)" ] || fail "the canvas is not drawn in the resized window"

# The card collection's back button's centre is (170, 150) on the canvas: (210 + 85, 885) in
# this window.
xdotool mousemove --window "$win" 295 885 click 1
wait_for 300 test -s back.json || fail "the click on the back button did nothing in 30 s"
grep -q '"screen":"MainMenuScreen"' back.json || fail "not back on the main menu: $(cat back.json)"

# The script has ended: the game closes its window and exits.
status=""
tenths=300
while [ "$tenths" -gt 0 ] && kill -0 "$game_pid" 2>/dev/null; do
    tenths=$((tenths - 1))
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not exit at the end of its script"
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with status $status"
echo "window test passed"
