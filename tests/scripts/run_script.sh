#!/bin/sh
# Plays one script headless on a fresh data directory: run_script.sh SCRIPT WORKDIR
set -eu
script=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"
exec "$FD_EXE" play --headless --data-dir "$work/data" --seed 1 --script "$script"
