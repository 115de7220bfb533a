#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite (unit tests and game scripts).
# With --tsan: builds into build-tsan under ThreadSanitizer and runs only the suites that use threads.
# With --asan: builds into build-asan under AddressSanitizer and UndefinedBehaviorSanitizer and runs everything.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

if [ "${1:-}" = "--tsan" ]; then
  # Suites whose code runs on more than one thread: a test runs when its suite's name starts with one
  # of these, also behind an instantiation prefix (RasterWorkerTest.*, Drivers/MixerAudioBackendNoDeviceTest.*).
  # A new suite that uses threads goes into this list.
  THREAD_SUITES=(RasterWorker RunDraw WorkerTimer MixerAudioBackend MusicStream FontLibrary Heart Reward SmallBlocks GameWindow)
  pattern="(^|/)($(IFS='|'; echo "${THREAD_SUITES[*]}"))[A-Za-z0-9_]*\\."
  build_dir=${TSAN_BUILD_DIR:-build-tsan}
  cmake -S . -B "$build_dir" -DDICESIEGE_TSAN=ON >/dev/null
  BUILD_DIR=$build_dir scripts/build.sh --target dicesiege_tests
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
  exec ctest --test-dir "$build_dir" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600 -R "$pattern" \
    --no-tests=error
fi

if [ "${1:-}" = "--asan" ]; then
  build_dir=${ASAN_BUILD_DIR:-build-asan}
  cmake -S . -B "$build_dir" -DDICESIEGE_SANITIZE=ON >/dev/null
  BUILD_DIR=$build_dir scripts/build.sh --target dicesiege dicesiege_tests
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  exec ctest --test-dir "$build_dir" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600
fi

scripts/build.sh --target dicesiege dicesiege_tests dicesiege_bench
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300
# the parsers and the store loader under libFuzzer, FUZZ_SECONDS each (30 unless set; 0 leaves them out)
[ "${FUZZ_SECONDS:-30}" = 0 ] || scripts/fuzz.sh
