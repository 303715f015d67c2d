#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; then again under AddressSanitizer and
# UndefinedBehaviorSanitizer in a build directory of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

run_suite build
run_suite build-asan -DNAILRUSH_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

# A short fuzzing run of the scene and template loader: clang only, its own build directory,
# only the fuzz target, on a throw-away copy of the seed corpus (the fuzzer adds files to it).
fuzz_smoke() {
  if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz smoke run skipped: clang++ is not installed (scripts/setup.sh installs it)"
    return 0
  fi
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DNAILRUSH_FUZZ=ON -DNAILRUSH_TESTS=OFF
  cmake --build build-fuzz -j"$jobs" --target scene_loader_fuzz
  local corpus
  corpus=$(mktemp -d)
  trap 'rm -rf "$corpus"' RETURN
  cp assets/scenes/*.json assets/templates/*.json fuzz/seeds/*.json "$corpus"/
  build-fuzz/fuzz/scene_loader_fuzz -max_total_time=30 -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 "$corpus"
}
fuzz_smoke

# The web build in headless Chromium: the page, real touches, the replayed trace against the
# desktop's, the offline start (scripts/web.sh installs and builds what it needs).
scripts/web.sh --test
