#!/usr/bin/env bash
# Runs the browser tests against build-web/ (scripts/web.sh --test builds it first). Installs
# puppeteer-core from the committed lock file when it is missing or stale, and builds the desktop
# binary the replay test compares with. Extra arguments: a pattern picking tests by name.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(cd ../.. && pwd)

if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.nailrush-lock; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.nailrush-lock
fi

if [ -z "${NAILRUSH_NATIVE:-}" ]; then
  "$ROOT"/scripts/setup.sh
  cmake -S "$ROOT" -B "$ROOT/build" -G Ninja >/dev/null
  cmake --build "$ROOT/build" -j"$(($(nproc) > 6 ? 6 : $(nproc)))" --target nailrush
fi

exec node run-tests.mjs "$@"
