#!/bin/sh
# How much of one core the game uses in a 1080 x 1920 window at 60 frames a second, on a
# virtual X display (Xvfb): the game's process with all its threads (the game's own and any
# the display driver starts), and the X server beside it. Three states are sampled: the main
# menu just after the first day's reward is claimed (its title still gliding into place), the
# main menu standing still, and a versus fight against the computer, reached by clicking
# through the menus with xdotool.
#
# Each state is measured three times in one run: as the game runs, as the anchor with
# FIGHTDECK_DRAW_EVERY_FRAME=1 (every frame drawn and compared, as before frames were
# recorded), and with FIGHTDECK_DRAW_WORKERS=1 (the frame's pixels written by the game's
# thread alone), so the ratios are measured on the same machine at the same time.
#
# Usage: bench/window-cpu.sh [FIGHTDECK [SECONDS [SHOTS_DIR]]]
#        (default build/release/app/fightdeck, 8 s a sample; with SHOTS_DIR and ImageMagick's
#        `import`, the display is captured at the end of each sample, to see the state it
#        measured)
# Needs Xvfb and xdotool. Prints one line per state:
#   "STATE: game N% of a core, X server M%; drawing every frame: game N2%, X server M2%;
#    ratio R; one drawing thread: game N3%, ratio R3"
set -eu
exe=${1:-build/release/app/fightdeck}
seconds=${2:-8}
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

ticks=$(getconf CLK_TCK)
# User and system time of a process, all its threads, in clock ticks.
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# sample NAME: appends "NAME game_percent xserver_percent" to $work/results.
sample() {
    g0=$(cpu "$game")
    x0=$(cpu "$xserver")
    sleep "$seconds"
    g1=$(cpu "$game")
    x1=$(cpu "$xserver")
    awk -v name="$1" -v g="$((g1 - g0))" -v x="$((x1 - x0))" -v t="$ticks" -v s="$seconds" \
        'BEGIN { printf "%s %.1f %.1f\n", name, 100 * g / (t * s), 100 * x / (t * s) }' \
        >>"$work/results"
    if [ -n "$shots" ] && command -v import >/dev/null; then
        mkdir -p "$shots"
        DISPLAY=$display import -window root "$shots/$1.png"
    fi
}
# A click at a canvas position (origin bottom-left, y up; the window shows the canvas 1:1).
click() {
    DISPLAY=$display xdotool mousemove --window "$window" "$1" "$((1920 - $2))" click 1
    sleep "$3"
}
# play SUFFIX EVERY [WORKERS]: one game on fresh saves through the three states.
play() {
    rm -rf "$work/data"
    mkdir "$work/data"
    FIGHTDECK_DRAW_EVERY_FRAME=$2 FIGHTDECK_DRAW_WORKERS=${3:-} DISPLAY=$display "$exe" play --window 1080x1920 \
        --data-dir "$work/data" >"$work/log" 2>&1 &
    game=$!
    window=$(DISPLAY=$display xdotool search --sync --all --pid "$game" --name fightdeck | head -n 1)
    sleep 3
    click 540 420 2    # PlayButton
    click 160 930 1    # day1: the reward; the title glides into place for a few seconds more
    sample "settling$1"
    sleep 6            # the title has come to rest
    sample "menu$1"
    click 540 1140 1.5 # FightModeButton
    click 540 1300 1.5 # OnVersusCPU
    click 540 520 1.5  # OnFight
    click 200 560 6    # Stage1, then the loading screen and the fight's opening
    sample "fight$1"
    kill "$game"
    wait "$game" 2>/dev/null || true
    game=""
}

play "" 0
play "-every" 1
play "-one" 0 1
awk '
    { game[$1] = $2; x[$1] = $3 }
    END {
        split("settling menu fight", states, " ")
        names["settling"] = "main menu, title settling"
        names["menu"] = "main menu standing still"
        names["fight"] = "versus fight"
        for (i = 1; i <= 3; ++i) {
            s = states[i]; e = s "-every"; o = s "-one"
            printf "%s: game %.1f%% of a core, X server %.1f%%; drawing every frame: game %.1f%%, X server %.1f%%; ratio %.2f; one drawing thread: game %.1f%%, ratio %.2f\n",
                names[s], game[s], x[s], game[e], x[e], (game[e] > 0 ? game[s] / game[e] : 0),
                game[o], (game[o] > 0 ? game[s] / game[o] : 0)
        }
    }' "$work/results"
