#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with, when any is missing.
set -euo pipefail

PACKAGES=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libogg-dev libvorbis-dev fonts-nanum fontconfig libfontconfig-dev
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  chromium) # the balance report's page is checked in headless Chromium
# the fuzz targets (scripts/fuzz.sh) are built with clang's libFuzzer
[ "${1:-}" = "--fuzz" ] && PACKAGES+=(clang libclang-rt-14-dev)
# the browser build (scripts/web.sh): emscripten, the font subsetter, the icon rasteriser, and Node with npm unless the machine has its own
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=(emscripten fonttools python3-brotli librsvg2-bin)
  command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  SUDO=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
