#!/usr/bin/env bash
# The page's cadence against a trivial WebGL page's at a phone's viewport (bench/web_fill.mjs).
# Builds build-web/ first. VIEWPORT=390x844@3 SECONDS=3 BUDGETS=0,1000000 ROUNDS=3 bench/web_fill.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
(cd tests/web && { [ -f node_modules/.package-lock.json ] || npm ci --no-audit --no-fund --loglevel=error; })
exec node bench/web_fill.mjs
