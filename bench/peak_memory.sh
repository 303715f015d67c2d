#!/usr/bin/env bash
# Peak memory of a headless level run with the built-in player (goal: under 64 MB).
# Usage: bench/peak_memory.sh [NAILRUSH_BINARY]
set -euo pipefail
game=${1:-build/nailrush}
report=$(mktemp)
trap 'rm -f "$report"' EXIT
/usr/bin/time -v "$game" --headless --autoplay --seconds 90 >/dev/null 2>"$report"
kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$report")
echo "peak resident memory: $((kb / 1024)) MB ($kb kB)  goal: < 64 MB"
