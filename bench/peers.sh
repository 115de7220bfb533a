#!/usr/bin/env bash
# The game beside the peers the machine can have (blockattack, ltris, sgt-flip from sgt-puzzles), on
# one virtual 1920 x 1080 display, in interleaved rounds: time to the first frame (seen from outside,
# by bench/first_frame.c, the same way for every program), peak memory (/usr/bin/time -v) and the
# processor share of a still screen. Medians. A developer tool: it installs the peers with apt-get,
# and CI does not run it.
# usage: bench/peers.sh [BUILD_DIR] [ROUNDS] [OTHER_BUILD_DIR]     (builds nothing; another build of the
# game, an older one say, runs in the same rounds as "dicesiege-other")
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
rounds=${2:-8}
other=${3:+$(cd "$3" && pwd)}
if [ -z "${DICESIEGE_PEERS_INNER:-}" ]; then
  need=()
  for p in blockattack ltris sgt-puzzles time xvfb xauth libx11-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
  done
  if [ ${#need[@]} -gt 0 ]; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -q --no-install-recommends "${need[@]}" >/dev/null
  fi
  export DICESIEGE_PEERS_INNER=1
  exec xvfb-run -a -s '-screen 0 1920x1080x24' "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 "$here/first_frame.c" -lX11 -o "$work/first_frame"
# every program starts from a home of its own, with no sound card
export HOME=$work/home SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"
data=$work/data
hz=$(getconf CLK_TCK)

# the game also at ltris's own window size, 640 x 480, where the frame buffer is the same size
names=(dicesiege dicesiege-640x480 ${other:+dicesiege-other} ltris blockattack sgt-flip)
command_of() {
  case $1 in
    dicesiege) echo "$build/dicesiege --data-dir $data" ;;
    dicesiege-640x480) echo "$build/dicesiege --data-dir $data --window 640x480" ;;
    dicesiege-other) echo "$other/dicesiege --data-dir $data-other" ;;
    ltris) echo /usr/games/ltris ;;
    blockattack) echo /usr/games/blockattack ;;
    sgt-flip) echo /usr/games/sgt-flip ;;
  esac
}

for name in "${names[@]}"; do : > "$work/first.$name"; : > "$work/memory.$name"; : > "$work/still.$name"; done

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# once, so that first runs (config files, font caches) do not count
for name in "${names[@]}"; do "$work/first_frame" 5000 $(command_of "$name") >/dev/null 2>&1 || true; done

for round in $(seq "$rounds"); do
  for name in "${names[@]}"; do
    "$work/first_frame" 5000 $(command_of "$name") 2>/dev/null >> "$work/first.$name" || true
    { /usr/bin/time -v timeout -s TERM 5 $(command_of "$name") 2>&1 >/dev/null || true; } |
      awk '/Maximum resident set size/ { printf "%.1f\n", $NF / 1024 }' >> "$work/memory.$name"
  done
done

still_share() {
  $(command_of "$1") >/dev/null 2>&1 &
  local pid=$! before after
  sleep 3
  before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null) || true
  sleep 10
  after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null) || true
  kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null || true
  if [ -z "$before" ] || [ -z "$after" ]; then
    echo "peers: $1 ended by itself during its still screen; that round is left out" >&2
    return
  fi
  awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.2f\n", 100 * t / (10 * hz) }'
}
for round in 1 2; do
  for name in "${names[@]}"; do still_share "$name" >> "$work/still.$name"; done
done

printf '%-16s %16s %16s %16s\n' program "first frame ms" "peak memory MB" "still screen %"
for name in "${names[@]}"; do
  printf '%-16s %16s %16s %16s\n' "$name" "$(median < "$work/first.$name")" "$(median < "$work/memory.$name")" \
    "$(median < "$work/still.$name")"
done
ltris_first=$(median < "$work/first.ltris") ltris_memory=$(median < "$work/memory.ltris") ltris_still=$(median < "$work/still.ltris")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }
for name in dicesiege dicesiege-640x480 ${other:+dicesiege-other}; do
  echo "$name / ltris: first frame $(ratio "$(median < "$work/first.$name")" "$ltris_first")," \
    "peak memory $(ratio "$(median < "$work/memory.$name")" "$ltris_memory")," \
    "still screen $(ratio "$(median < "$work/still.$name")" "$ltris_still")"
done
