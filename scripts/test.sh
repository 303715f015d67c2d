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
