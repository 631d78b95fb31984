#!/bin/sh
# How much of one core the game uses in a 1080 x 1920 window at 60 frames a second, on a
# virtual X display (Xvfb): the game's process with all its threads (the game's own and the
# GL driver's), and the X server beside it. Two states are sampled: the main menu standing
# still (after the first day's reward is claimed), and a versus fight against the computer,
# reached by clicking through the menus with xdotool.
#
# Usage: bench/window-cpu.sh [FIGHTDECK [SECONDS [SHOTS_DIR]]]
#        (default build/release/app/fightdeck, 10 s; with SHOTS_DIR and ImageMagick's `import`,
#        the display is captured at the end of each sample, to see the state it measured)
# Needs Xvfb and xdotool. Prints one line per state: "STATE: game N% of a core, X server M%".
set -eu
exe=${1:-build/release/app/fightdeck}
seconds=${2:-10}
shots=${3:-}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
    echo "window-cpu.sh needs Xvfb and xdotool" >&2
    exit 2
}
work=$(mktemp -d)
display=":$((200 + $$ % 500))"
game=""
xserver=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$xserver" ] && kill "$xserver" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

Xvfb "$display" -screen 0 1200x2000x24 -nolisten tcp >/dev/null 2>&1 &
xserver=$!
sleep 1
mkdir "$work/data"
DISPLAY=$display "$exe" play --window 1080x1920 --data-dir "$work/data" >"$work/log" 2>&1 &
game=$!
window=$(DISPLAY=$display xdotool search --sync --name fightdeck | head -n 1)

ticks=$(getconf CLK_TCK)
# User and system time of a process, all its threads, in clock ticks.
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
sample() {
    g0=$(cpu "$game")
    x0=$(cpu "$xserver")
    sleep "$seconds"
    g1=$(cpu "$game")
    x1=$(cpu "$xserver")
    awk -v name="$1" -v g="$((g1 - g0))" -v x="$((x1 - x0))" -v t="$ticks" -v s="$seconds" \
        'BEGIN { printf "%s: game %.1f%% of a core, X server %.1f%%\n", name, 100 * g / (t * s), 100 * x / (t * s) }'
    if [ -n "$shots" ] && command -v import >/dev/null; then
        mkdir -p "$shots"
        DISPLAY=$display import -window root "$shots/$2.png"
    fi
}
# A click at a canvas position (origin bottom-left, y up; the window shows the canvas 1:1).
click() {
    DISPLAY=$display xdotool mousemove --window "$window" "$1" "$((1920 - $2))" click 1
    sleep "$3"
}

sleep 3
click 540 420 2     # PlayButton
click 160 930 3     # day1: the reward, then the menu stands still
sample "main menu standing still" menu
click 540 1140 1.5  # FightModeButton
click 540 1300 1.5  # OnVersusCPU
click 540 520 1.5   # OnFight
click 200 560 6     # Stage1, then the loading screen and the fight's opening
sample "versus fight" fight
