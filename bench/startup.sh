#!/bin/sh
# What a headless start costs: `fightdeck play --headless --script /dev/null` (the asset check,
# every scene and data file read and checked, the game made, the opening scene built, then
# quit) against `fightdeck --version` in the same run, and `--version` against /bin/true (what
# starting any process costs here). Whole processes, timed from outside by farm-bench, A and B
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
start="$exe play --headless --data-dir $work/data --script /dev/null"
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
