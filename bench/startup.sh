#!/bin/sh
# What a headless start costs: `fightdeck play --headless --script START` where START runs
# the first frame and expects the main menu (the game's own files located, read and checked
# as far as the start uses them, the saves read, the opening scene and the main menu built,
# then quit), against `fightdeck --version` in the same run, and `--version` against /bin/true
# (what starting any process costs here). Whole processes, timed from outside by farm-bench, A and B
# in turn, the median of RUNS each; with valgrind on the PATH also the instructions each one
# runs (callgrind), which the machine's load does not move.
#
# Usage: bench/startup.sh [FIGHTDECK [RUNS]]   (default build/release/app/fightdeck, 40)
set -eu
exe=${1:-build/release/app/fightdeck}
runs=${2:-40}
case $exe in /*) ;; *) exe=$PWD/$exe ;; esac
command -v farm-bench >/dev/null || {
    echo "startup.sh needs farm-bench" >&2
    exit 2
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/data"
printf 'frames 1\nexpect screen MainMenuScreen\n' >"$work/start.fds"
start="$exe play --headless --data-dir $work/data --script $work/start.fds"
# The first start writes the saves; the measured ones read them, as every later start does.
$start

report() {
    echo "== $1"
    grep -E '^(A|B) (cpu|wall) s|^A/B (cpu|wall)' "$2" | sed 's/^/   /'
}
# shellcheck disable=SC2086
farm-bench -n "$runs" --vs "$exe --version" -- $start >"$work/start" 2>&1
report "A: headless start to quit, B: --version" "$work/start"
farm-bench -n "$runs" --vs /bin/true -- "$exe" --version >"$work/version" 2>&1
report "A: --version, B: /bin/true" "$work/version"

if command -v valgrind >/dev/null; then
    count() {
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
            sed -n 's/.*Collected : *//p'
    }
    # shellcheck disable=SC2086
    echo "== instructions (callgrind): start $(count $start), --version $(count "$exe" --version)," \
        "/bin/true $(count /bin/true)"
fi
