#!/usr/bin/env bash
# The browser build.
#   scripts/web.sh build          builds the site into build-web/site/ (any static host serves it)
#   scripts/web.sh serve [PORT]   serves it on 127.0.0.1 (default 8080)
#   scripts/web.sh test           builds, then runs the browser tests in headless Chromium
#   scripts/web.sh bench          builds, then measures its speed and size (bench/web/)
# Each installs what it needs first (Debian packages with apt-get, the npm packages in web/).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=${WEB_BUILD_DIR:-build-web}
SITE=$OUT/site
JOBS=${JOBS:-$(nproc)}

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
    sudo=sudo
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Node and npm as the machine has them; Debian's when there are none
need_node() {
  command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 && return 0
  install_packages nodejs npm
}

npm_packages() {
  need_node
  # the browser is Debian's: the test driver downloads none of its own
  if [ ! -d web/node_modules/playwright-core ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
  fi
}

build() {
  install_packages emscripten cmake make python3 fonttools python3-brotli fonts-nanum libgtest-dev libgmock-dev
  npm_packages
  export NODE_PATH=/usr/share/nodejs
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  emcmake cmake -S web -B "$OUT/cmake" -DCMAKE_BUILD_TYPE=MinSizeRel -DWEB_UNIT_TESTS=ON \
    -DSQLITE_DIR="$ROOT/web/node_modules/better-sqlite3/deps/sqlite3" "${launcher[@]}" >/dev/null
  cmake --build "$OUT/cmake" -j "$JOBS"
  python3 web/tools/make_site.py --build "$OUT/cmake" --site "$SITE"
}

case "${1:-}" in
  build)
    build
    ;;
  serve)
    [ -f "$SITE/index.html" ] || build
    need_node
    exec node web/tools/serve.mjs "$SITE" "${2:-8080}"
    ;;
  test)
    build
    # the unit tests that need no thread, socket or desktop, for Node
    cmake --build "$OUT/cmake" -j "$JOBS" --target unit_tests
    install_packages chromium
    export WEB_SITE_DIR="$ROOT/$SITE" WEB_UNIT_TESTS="$ROOT/$OUT/cmake/unit_tests.js"
    exec node --test --test-concurrency=1 web/test/*.test.mjs
    ;;
  bench)
    build
    install_packages chromium
    exec node bench/web/bench.mjs
    ;;
  *)
    echo "usage: scripts/web.sh build | serve [PORT] | test | bench" >&2
    exit 2
    ;;
esac
