#!/bin/sh
# Plays tests/cards/card_collection.fds headless on a fresh data directory whose wallet holds
# 60000 gold and 30 energy: card_collection.sh WORKDIR (FD_EXE names the game).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$1
rm -rf "$work"
mkdir -p "$work/data"
cd "$work"
printf '{"type":"GameCurrency","gold":60000,"energy":30}\n' >wallet.json
"$FD_EXE" save write wallet.json data/Data.dat
exec "$FD_EXE" play --headless --data-dir "$work/data" --seed 1 --script "$here/card_collection.fds"
