#!/usr/bin/env bash
# Instructions per call of one function while a benchmark runs, counted by callgrind: steadier than
# timings on a shared machine. The benchmark runs briefly (its time under callgrind means nothing):
# MIN_TIME seconds, 0.01 unless set; more calls average out a first call that fills caches.
# usage: [MIN_TIME=0.2] bench/instructions.sh BENCHMARK_FILTER FUNCTION [BUILD_DIR]
#   e.g. bench/instructions.sh BM_DrawListBuildStill 'engine::DrawList::Build()'
set -euo pipefail
filter=$1
function=$2
build=${3:-build}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$function" \
  "$build/dicesiege_bench" --benchmark_filter="$filter" --benchmark_min_time="${MIN_TIME:-0.01}" > /dev/null 2>&1
# Collection runs only inside the function, so the summary is its whole cost; its calls are the
# call lines that follow each call of it in the file.
python3 - "$out" "$function" <<'PY'
import re, sys
path, wanted = sys.argv[1], sys.argv[2]
names, total, calls, counting = {}, 0, 0, False
for line in open(path):
    if line.startswith("summary:"):
        total = int(line.split()[1])
    elif line.startswith("cfn="):
        m = re.match(r"cfn=\((\d+)\)(?: (.*))?", line.strip())
        if m and m.group(2):
            names[m.group(1)] = m.group(2)
        counting = bool(m) and names.get(m.group(1)) == wanted
    elif line.startswith("fn="):
        m = re.match(r"fn=\((\d+)\)(?: (.*))?", line.strip())
        if m and m.group(2):
            names[m.group(1)] = m.group(2)
    elif line.startswith("calls=") and counting:
        calls += int(line.split()[0][6:])
        counting = False
if calls == 0:
    sys.exit(f"{wanted} was not called")
print(f"{wanted}: {total // calls} instructions a call ({calls} calls)")
PY
