#!/usr/bin/env bash
# Installs the Debian packages jarbloom needs (only the missing ones) and builds it.
# Usage: scripts/setup.sh [BUILD_DIR] [extra cmake arguments...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
shift || true

"$here/scripts/install-packages.sh" "$here/scripts/packages.txt"

# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the build jobs on a shared machine.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
cmake -S "$here" -B "$build" "$@"
cmake --build "$build" -j"$jobs"
