#!/usr/bin/env bash
# Pictures of the four kinds of target (golden nail, nail, coin, bomb, and a second nail) as the
# colour-vision test sees them, into docs/a11y/kinds-*.png: normal vision, protanopia,
# deuteranopia, tritanopia and greyscale, at a phone's 360 x 640. Run after a build:
# scripts/kinds-screenshots.sh [build]
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p docs/a11y
NAILRUSH_LOOKS_SHOTS=docs/a11y SDL_AUDIODRIVER=dummy "${1:-build}/tests/test_looks" \
  --gtest_filter='KindsApart.EveryPairDiffersInShapeUnderEveryVision'
