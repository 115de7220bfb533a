#!/usr/bin/env bash
# The browser build.
#   scripts/web.sh build          builds the site into build-web/site/ (any static host serves it)
#   scripts/web.sh serve [PORT]   serves it on 127.0.0.1 (default 8080)
#   scripts/web.sh test           builds, then runs the browser tests in headless Chromium
#   scripts/web.sh bench          builds, then measures its speed and size (bench/web/)
# Each installs what it needs first (Debian packages through scripts/install-deps.sh, the npm packages in web/).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=${WEB_BUILD_DIR:-build-web}
SITE=$OUT/site
JOBS=${JOBS:-$(nproc)}

npm_packages() {
  # the browser is Debian's: the test driver downloads none of its own
  if [ ! -d web/node_modules/playwright-core ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
  fi
}

build() {
  scripts/install-deps.sh --web
  npm_packages
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S web -B "$OUT/cmake" -DCMAKE_BUILD_TYPE=MinSizeRel -DWEB_UNIT_TESTS=ON \
    -DSQLITE_DIR="$ROOT/web/node_modules/better-sqlite3/deps/sqlite3" >/dev/null
  cmake --build "$OUT/cmake" -j "$JOBS"
  python3 web/tools/make_site.py --build "$OUT/cmake" --site "$SITE"
}

case "${1:-}" in
  build)
    build
    ;;
  serve)
    [ -f "$SITE/index.html" ] || build
    exec node web/tools/serve.mjs "$SITE" "${2:-8080}"
    ;;
  test)
    build
    # the unit tests that need no thread, socket or desktop, for Node
    cmake --build "$OUT/cmake" -j "$JOBS" --target unit_tests
    export WEB_SITE_DIR="$ROOT/$SITE" WEB_UNIT_TESTS="$ROOT/$OUT/cmake/unit_tests.js"
    exec node --test --test-concurrency=1 web/test/*.test.mjs
    ;;
  bench)
    build
    exec node bench/web/bench.mjs
    ;;
  *)
    echo "usage: scripts/web.sh build | serve [PORT] | test | bench" >&2
    exit 2
    ;;
esac
