#!/usr/bin/env bash
# game/'s rooms include only rooms on floors below their own (scripts/include_map.sh --check),
# and the check itself sees an arrow up, names the file, and refuses a room without a floor.
# Usage: floors_test.sh REPOSITORY
set -euo pipefail
repo=$1
map=$repo/scripts/include_map.sh
fail() {
  echo "$*"
  exit 1
}

"$map" --check "$repo" >/dev/null || {
  "$map" --check "$repo" | grep -A20 -e '^up' -e '^no floor' -e '^room'
  fail "game/ has includes that do not point down its floors"
}

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/game/core" "$dir/game/hammer"
echo '#include "engine/core/Core.h"' >"$dir/game/core/Hittable.h"
printf '#include "game/core/Hittable.h"\n#include "game/GameTypes.h"\n' >"$dir/game/hammer/Hammer.h"
echo '' >"$dir/game/GameTypes.h"
out=$("$map" --check "$dir") || fail "arrows down were refused: $out"
grep -qx 'hammer -> core (1)' <<<"$out" || fail "the map lacks hammer -> core: $out"

# One include up, written with spaces after the hash as some files do.
echo '#  include "game/hammer/Hammer.h"' >"$dir/game/core/Signal.h"
if out=$("$map" --check "$dir"); then fail "core including hammer passed: $out"; fi
grep -q 'up or sideways: core (floor 1) includes hammer' <<<"$out" || fail "no up arrow: $out"
grep -q 'game/core/Signal.h' <<<"$out" || fail "the file is not named: $out"
rm "$dir/game/core/Signal.h"

# Angle brackets name a room as well as quotes do.
echo '#include <game/hammer/Hammer.h>' >"$dir/game/core/Signal.h"
if out=$("$map" --check "$dir"); then fail "core including <game/hammer/...> passed: $out"; fi
rm "$dir/game/core/Signal.h"

# A commented-out include is no arrow; a room that is on no floor is refused.
echo '// #include "game/hammer/Hammer.h"' >"$dir/game/core/Signal.h"
"$map" --check "$dir" >/dev/null || fail "a commented include counted"
mkdir "$dir/game/extras"
echo '#include "game/core/Hittable.h"' >"$dir/game/extras/Confetti.h"
if out=$("$map" --check "$dir"); then fail "a room without a floor passed: $out"; fi
grep -q 'room extras has no floor' <<<"$out" || fail "the new room is not named: $out"
echo "game/ keeps its floors, and the check catches an arrow up"
