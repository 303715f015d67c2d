#!/usr/bin/env bash
# Screenshots of each phase of the shipped level in each language, with and without large
# text, into docs/a11y/ (the README shows them): the first screen with its hint, part one under
# way, the springs of part two, the settings panel and the end panel. Each run keeps its options in a settings file of
# its own, as a player's would be kept. Run after a build: scripts/a11y-screenshots.sh [build]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build}/nailrush
out=docs/a11y
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A tap on the HUD's settings button (logical pixels, origin bottom-left).
printf '0.5 down 95 1500\n0.6 up 95 1500\n' >"$work/settings.txt"
index=1
for language in en pt-BR de; do
  for large in 0 1; do
    name=$language$([ "$large" = 1 ] && echo -large || true)
    config="$work/$name"
    mkdir -p "$config"
    printf '{"language":%d,"largeText":%d}\n' "$index" "$large" >"$config/settings.json"
    # Each language and size in a process of its own, all at once.
    (NAILRUSH_CONFIG_DIR=$config NAILRUSH_DATA_DIR=$config "$game" --offscreen --seed 7 \
      --input "$work/settings.txt" --seconds 1.5 --screenshot "1.4:$out/$name-settings.png" &&
    NAILRUSH_CONFIG_DIR=$config NAILRUSH_DATA_DIR=$config "$game" --offscreen --autoplay --seed 7 \
      --seconds 45 --screenshot "1.0:$out/$name-waiting.png" --screenshot "9.0:$out/$name-part-one.png" \
      --screenshot "28.5:$out/$name-part-two.png" --screenshot "44.0:$out/$name-end.png" >/dev/null) &
  done
  index=$((index + 1))
done
wait
