#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) into build-fuzz/ and runs each for a
# while. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (targets: tables particles scene script store pictures)
# Each run starts from the seed inputs in tests/fuzz/corpus/<target> and keeps what it learns in
# build-fuzz/corpus/<target>, so the repository is not changed; a crash leaves its input in
# build-fuzz/findings/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(tables particles scene script store pictures)
build="$here/build-fuzz"
"$here/scripts/setup.sh" "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJB_SANITIZE=ON -DJB_BUILD_FUZZERS=ON -DJB_BUILD_TESTS=OFF \
  -DJB_BUILD_BENCHMARKS=OFF
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy
mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== fuzzing $target for ${seconds}s"
  "$build/tests/fuzz/fuzz-$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
    "$corpus" "$here/tests/fuzz/corpus/$target"
done
