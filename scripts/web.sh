#!/usr/bin/env bash
# Builds the game for a browser (WebAssembly) and serves the page on this machine and the network.
# Usage: scripts/web.sh [--build-only] [BUILD_DIR]      (default BUILD_DIR: build-web)
# Env:   JB_WEB_PORT (default 8032), JB_WEB_HOST (default 0.0.0.0: a phone on the network too)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
serve=1
if [ "${1:-}" = "--build-only" ]; then serve=0; shift; fi
build="${1:-$here/build-web}"

# The web build's tools and the content generators' packages, apart from the native build's list
# (scripts/packages.txt).
"$here/scripts/install-packages.sh" "$here/scripts/web-packages.txt"
# Debian keeps the JavaScript modules emscripten runs (acorn) there; not every node looks there.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
prefix="$("$here/scripts/web-deps.sh")"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-6}"
emcmake cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DJB_WEB_PREFIX="$prefix" \
  -DJB_BUILD_TESTS=OFF -DJB_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target jarbloom-web
echo "jarbloom: the page is in $build/site"
[ "$serve" = 1 ] || exit 0
exec /usr/bin/python3 "$here/web/serve.py" "$build/site" --host "${JB_WEB_HOST:-0.0.0.0}" --port "${JB_WEB_PORT:-8032}"
