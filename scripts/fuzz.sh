#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (in build-fuzz/) and runs each for a bounded time, from the
# seeds in tests/fuzz/seeds/: FUZZ_SECONDS each (30 unless set). Fails on a crash, a leak, a sanitizer report
# or a broken promise of the code fuzzed; the input that did it is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --fuzz
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
targets=(ScriptParser RichText Settings StoreLoader)
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DDICESIEGE_FUZZ=ON >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target "${targets[@]/#/dicesiege_fuzz_}"
mkdir -p "$build_dir/findings"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# the stores fsync: on a memory file system the store loader tries a few times more inputs
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
for target in "${targets[@]}"; do
  # the inputs found grow in a corpus of the build's own; the seeds stay as they are checked in
  corpus=$build_dir/corpus/$target
  mkdir -p "$corpus"
  log=$build_dir/$target.log
  if ! "$build_dir/dicesiege_fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$build_dir/findings/$target-" \
    "$corpus" "tests/fuzz/seeds/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $target failed; the input is in $build_dir/findings/"
    exit 1
  fi
  echo "fuzz: $target $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") inputs in $seconds s, no fault"
done
