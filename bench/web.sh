#!/usr/bin/env bash
# The web build's benchmark: download size, first frame in headless Chromium, and the frame
# logic of a whole level in the browser against a native Release build of the same run.
# Builds build-web/ (scripts/web.sh) and build-release/ first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DNAILRUSH_TESTS=OFF >/dev/null
cmake --build build-release -j"$jobs" --target nailrush
(cd tests/web && { [ -f node_modules/.package-lock.json ] || npm ci --no-audit --no-fund --loglevel=error; })
exec node bench/web.mjs
