#!/usr/bin/env bash
# Resident memory of a whole offscreen level with the built-in player and the screenshots
# scripts/run.sh takes (goal: peak under 200 MB and no growth after the first seconds).
# Prints the peak and the resident memory sampled every second of the run.
# Usage: bench/offscreen_memory.sh [NAILRUSH_BINARY]
set -euo pipefail
game=${1:-build/nailrush}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
shots=()
for t in 1 12 28.5 32 35 43; do
  shots+=(--screenshot "$t:$out/shot_${t}s.png")
done
NAILRUSH_DATA_DIR=$out NAILRUSH_CONFIG_DIR=$out \
  /usr/bin/time -v -o "$out/time.txt" "$game" --offscreen --autoplay --seconds 44 "${shots[@]}" \
  >/dev/null 2>"$out/stderr.txt" &
pid=$!
samples=()
while kill -0 "$pid" 2>/dev/null; do
  for child in $(pgrep -P "$pid" || true); do
    kb=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$child/status" 2>/dev/null || true)
    [ -n "$kb" ] && samples+=("$((kb / 1024))")
  done
  sleep 1
done
wait "$pid"
kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/time.txt")
echo "peak resident memory: $((kb / 1024)) MB ($kb kB)  goal: < 200 MB"
echo "resident MB each second: ${samples[*]}"
echo "screenshots: $(ls "$out"/shot_*.png 2>/dev/null | wc -l) of $((${#shots[@]} / 2))"
