#!/usr/bin/env bash
# Runs one game script headless in a fresh data directory; passes when the script exits 0.
set -u
binary=$1
script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
seed=$(sed -n 's/^# *seed: *\([0-9]\+\).*/\1/p' "$script" | head -n 1)
"$binary" --headless --script "$script" --data-dir "$data" --seed "${seed:-0}"
