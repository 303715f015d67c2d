#!/usr/bin/env bash
# nailrush --record FILE, then nailrush --headless --input FILE: the replay's trace must be the
# recorded run's, line for line. Usage: record_replay.sh NAILRUSH_BINARY
set -euo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Settings and reports of these runs stay in the test's folder, away from the player's own.
export NAILRUSH_CONFIG_DIR="$dir/config" NAILRUSH_DATA_DIR="$dir/data"
export XDG_CONFIG_HOME="$dir/xdg-config" XDG_DATA_HOME="$dir/xdg-data"
"$game" --headless --autoplay --seconds 45 --seed 3 --record "$dir/input.txt" \
  --trace "$dir/played.jsonl" >/dev/null 2>&1
"$game" --headless --seconds 45 --input "$dir/input.txt" --trace "$dir/replayed.jsonl" \
  >/dev/null 2>&1
actions=$(grep -cv '^#' "$dir/input.txt" || true)
if [ "$actions" -lt 10 ]; then
  echo "the recorded run holds only $actions actions"
  exit 1
fi
grep -q '"LevelEnd"' "$dir/played.jsonl" || { echo "the recorded run never reached LevelEnd"; exit 1; }
diff "$dir/played.jsonl" "$dir/replayed.jsonl" | head -20
cmp -s "$dir/played.jsonl" "$dir/replayed.jsonl"
echo "replay of $actions recorded actions gave the same $(wc -l <"$dir/played.jsonl") trace lines"
