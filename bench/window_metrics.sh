#!/usr/bin/env bash
# Figures of the window build as a process, on a virtual 1920 x 1080 display: time to the first
# frame and each step of the start-up (the game's own clock; the loader's statistics), peak memory,
# and the processor share of still screens (home, map and a full 8 x 8 stage).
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

# the peak resident memory of a command, in MB
max_resident() {
  { /usr/bin/time -v "$@" 2>&1 >/dev/null || true; } | awk '/Maximum resident set size/ { printf "%.1f", $NF / 1024 }'
}

peak_memory() {
  local scene=$1 seconds=$2
  max_resident timeout -s TERM "$seconds" "$binary" --data-dir "$data" --scene "$scene"
}

runs=9
log=$(mktemp)
for i in $(seq $runs); do
  # the display server resets itself when its last client has gone: a start during that reset waits for it
  sleep 0.2
  { timeout -s TERM 1.5 "$binary" --data-dir "$data" 2>&1 || true; } | grep 'first frame shown' >> "$log"
done
echo "first frame after the process started (ms), $runs runs:" \
  "$(sed -n 's/.*first frame shown \([0-9]*\) ms.*/\1/p' "$log" | sort -n | tr '\n' ' ')"
# the game's own clock: "(libraries 9.8, set-up 1.2, SDL 3.0, ...)", the median of each step
echo "start-up steps, medians (ms): $(sed -n 's/.*(\(.*\)).*/\1/p' "$log" | awk -F', ' '
  function median(list,   a, n, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  { for (i = 1; i <= NF; ++i) { name = $i; sub(/ [^ ]*$/, "", name); value = $i; sub(/.* /, "", value)
      if (!(name in all)) order[++steps] = name; all[name] = all[name] " " value } }
  END { for (i = 1; i <= steps; ++i) printf "%s%s %s", (i > 1 ? ", " : ""), order[i], median(all[order[i]]) }')"
rm -f "$log"
# what the loader does before main: shared objects, and the relocation it reports (processor cycles)
echo "shared objects loaded: $(ldd "$binary" | wc -l)," \
  "$(LD_DEBUG=statistics "$binary" --help 2>&1 >/dev/null | awk -F: '/total startup time in dynamic loader/ { t = $NF } /time needed for relocation/ { r = $NF }
    END { gsub(/^ +/, "", t); gsub(/^ +/, "", r); printf "loader total %s, relocation %s", t, r }')"
echo "peak memory (MB): first screen $(peak_memory Splash 4), home $(peak_memory 'Start Screen' 4)," \
  "map $(peak_memory 'Map System' 5), stage 8x8 $(choose_stage; peak_memory Level 6)"
# screens reached by playing: a script in the window, each from fresh saves, held on the screen it ends on
played_peak() {
  local seconds=$1 saves
  saves=$(mktemp -d -p "$data")
  max_resident timeout -s TERM "$seconds" "$binary" --seed 7 --data-dir "$saves" --script "$data/play.script"
}
here=$(cd "$(dirname "$0")" && pwd)
shop=$(printf 'scene "Map System"\nframes 1\npress "Heart Shop Button"\nwait 3\n' > "$data/play.script"; played_peak 8)
results=$({ cat "$here/../tests/e2e/stage_win.script"; printf 'wait 4\n'; } > "$data/play.script"; played_peak 20)
tutorial=$(printf 'save set backgroundIndexByLevel1 0\nscene "Map System"\nframes 1\npress "Level 1"\npress "Start Button"\nwait 0.5\npress "Intro Start Button"\nwait 3\n' > "$data/play.script"; played_peak 10)
echo "peak memory, played (MB): heart shop $shop, stage results $results, tutorial dialogue $tutorial"
echo "still screen, share of one core (%): home $(still_share 'Start Screen' 2 10)," \
  "map $(still_share 'Map System' 3 10), stage 8x8 $(choose_stage; still_share Level 4 10)"
