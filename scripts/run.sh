#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game: in a window when there is a display,
# otherwise an offscreen run of the built-in player that leaves screenshots in out/.
# Extra arguments go to nailrush.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

cmake -S . -B build -G Ninja
cmake --build build -j"$(nproc)" --target nailrush

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/nailrush "$@"
fi

mkdir -p out
echo "run: no display; playing offscreen with --autoplay, screenshots in out/"
shots=()
# waiting, part one, part two's springs, part three's piggy bank, the rolling coins, the end panel
for t in 1 12 28.5 32 35 43; do
  shots+=(--screenshot "$t:out/shot_${t}s.png")
done
build/nailrush --offscreen --autoplay --seconds 44 "${shots[@]}" --trace out/trace.jsonl \
  --record out/input.txt "$@"
ls out
