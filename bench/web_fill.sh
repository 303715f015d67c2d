#!/usr/bin/env bash
# The page's cadence against a trivial WebGL page's at a phone's viewport (bench/web_fill.mjs).
# Builds build-web/ first. VIEWPORTS=390x844@3,360x800@3 SECONDS=3 BUDGETS=0,1000000 ROUNDS=3
# LOAD=8 (busy processes alongside) BASELINE_DIR=../main/build-web (a second build in the same
# rounds) bench/web_fill.sh; the options are described in bench/web_fill.mjs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
(cd tests/web && { [ -f node_modules/.package-lock.json ] || npm ci --no-audit --no-fund --loglevel=error; })
exec node bench/web_fill.mjs
