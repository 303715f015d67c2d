#!/usr/bin/env bash
# The web build's benchmark: download size, first frame in headless Chromium, and the frame
# logic of a whole level in the browser against a native Release build of the same run, fast-
# forward and paced in real time (bench/web.mjs says how; MODE=fast|paced picks one).
# Builds build-web/ (scripts/web.sh) and build-release/ (the program and bench_paced_level) first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DNAILRUSH_TESTS=OFF \
  -DNAILRUSH_BENCH=ON >/dev/null
cmake --build build-release -j"$jobs" --target nailrush bench_paced_level
(cd tests/web && { [ -f node_modules/.package-lock.json ] || npm ci --no-audit --no-fund --loglevel=error; })
exec node bench/web.mjs
