#!/usr/bin/env bash
# Builds the page (scripts/web.sh --build-only) and plays it in a phone-sized headless Chromium by
# touch (tests/web/browser-test.py). When the native game is built (build/, or JB_NATIVE_BUILD),
# the page's story is also compared with the native headless runner's picture of the same moment.
# Usage: scripts/web-test.sh [BUILD_DIR]   (default build-web)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-web}"
"$here/scripts/web.sh" --build-only "$build"
native=()
game="${JB_NATIVE_BUILD:-$here/build}/desktop/jarbloom"
[ -x "$game" ] && native=(--native "$game")
# Debian's Python: python3-websocket is installed for it, not for another python3 on the PATH.
exec /usr/bin/python3 "$here/tests/web/browser-test.py" "$build/site" "${native[@]}"
