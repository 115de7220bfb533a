#!/usr/bin/env bash
# Figures of the window build as a process, on a virtual 1920 x 1080 display: time to the first
# frame, peak memory, and the processor share of still screens (menu and a full 8 x 8 stage).
# usage: bench/window_metrics.sh [BUILD_DIR]     (builds nothing; needs xvfb-run)
set -euo pipefail
build=${1:-build}
binary=$(cd "$build" && pwd)/dicesiege
if [ -z "${DICESIEGE_METRICS_INNER:-}" ]; then
  export DICESIEGE_METRICS_INNER=1
  exec xvfb-run -a -s '-screen 0 1920x1080x24' "$0" "$@"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
hz=$(getconf CLK_TCK)

# the stage to open: 10 has an 8 x 8 board (the stage forgets it when it quits)
choose_stage() {
  printf 'pref set currentLevelNumber 10\n' > "$data/stage.script"
  "$binary" --headless --script "$data/stage.script" --data-dir "$data" > /dev/null 2>&1
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# share of one core while nothing moves: from settle seconds after the start, for seconds more
still_share() {
  local scene=$1 settle=$2 seconds=$3
  "$binary" --data-dir "$data" --scene "$scene" > /dev/null 2>&1 &
  local pid=$!
  sleep "$settle"
  local before after
  before=$(cpu_ticks $pid)
  sleep "$seconds"
  after=$(cpu_ticks $pid)
  kill -TERM $pid
  wait $pid || true
  awk -v t=$((after - before)) -v s="$seconds" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / (s * hz) }'
}

peak_memory() {
  local scene=$1 seconds=$2
  { /usr/bin/time -v timeout -s TERM "$seconds" "$binary" --data-dir "$data" --scene "$scene" 2>&1 >/dev/null || true; } |
    awk '/Maximum resident set size/ { printf "%.1f", $NF / 1024 }'
}

echo "first frame after the process started (ms), 7 runs:"
for i in 1 2 3 4 5 6 7; do
  { timeout -s TERM 1.5 "$binary" --data-dir "$data" 2>&1 || true; } | sed -n 's/.*first frame shown \([0-9]*\) ms.*/\1/p'
done | sort -n | tr '\n' ' '
echo
echo "peak memory (MB): first screen $(peak_memory Splash 4), home $(peak_memory 'Start Screen' 4), stage 8x8 $(choose_stage; peak_memory Level 6)"
echo "still screen, share of one core (%): home $(still_share 'Start Screen' 2 10), stage 8x8 $(choose_stage; still_share Level 4 10)"
