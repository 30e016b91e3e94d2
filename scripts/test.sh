#!/usr/bin/env bash
# Sets everything up, builds, checks the shipped data tables and runs every test.
# With --sanitize the build goes to build-asan with AddressSanitizer and UBSan.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build="$here/build-asan"
  args=(-DCMAKE_BUILD_TYPE=Debug -DJB_SANITIZE=ON -DJB_BUILD_BENCHMARKS=OFF)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp"
  # Mesa's GL driver leaks at exit from code it has already unloaded, where no suppression can
  # name it; the sanitizer run draws with SDL's software renderer instead.
  export JB_HEADLESS_RENDERER=software
fi
"$here/scripts/setup.sh" "$build" "${args[@]}"
"$build/tools/jarbloom-tool" check-tables "$build/content"
export SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" --output-on-failure -j"$(nproc 2>/dev/null || echo 2)"
