#!/usr/bin/env bash
# Sets everything up, builds, checks the shipped data tables and runs every test.
# Usage: scripts/test.sh [--clang] [--sanitize]
#   (none)               GCC, RelWithDebInfo, into build/
#   --sanitize           GCC with AddressSanitizer and UBSan, into build-asan/
#   --clang              clang, RelWithDebInfo, into build-clang/
#   --clang --sanitize   clang with AddressSanitizer, UBSan and LeakSanitizer, into build-clang-asan/
# Each combination has its own build directory, because CMake fixes the compiler when it first
# configures a directory.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
clang=0
sanitize=0
for arg in "$@"; do
  case "$arg" in
    --clang) clang=1 ;;
    --sanitize) sanitize=1 ;;
    *) echo "usage: $0 [--clang] [--sanitize]" >&2; exit 2 ;;
  esac
done

name=build
args=()
if [ "$clang" = 1 ]; then
  name=build-clang
  args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fi
if [ "$sanitize" = 1 ]; then
  if [ "$clang" = 1 ]; then name=build-clang-asan; else name=build-asan; fi
  args+=(-DCMAKE_BUILD_TYPE=Debug -DJB_SANITIZE=ON -DJB_BUILD_BENCHMARKS=OFF)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp"
  # Mesa's GL driver leaks at exit from code it has already unloaded, where no suppression can
  # name it; the sanitizer run draws with SDL's software renderer instead.
  export JB_HEADLESS_RENDERER=software
else
  args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
build="$here/$name"
"$here/scripts/setup.sh" "$build" "${args[@]}"
"$build/tools/jarbloom-tool" check-tables "$build/content"
export SDL_AUDIODRIVER=dummy
# CTEST_PARALLEL_LEVEL, when set, caps the test jobs on a shared machine.
ctest --test-dir "$build" --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
