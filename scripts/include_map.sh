#!/usr/bin/env bash
# The map of includes between the rooms (folders) of game/: one line "from -> to (N)" for every
# pair of rooms where files of the first include N headers of the second.
#   scripts/include_map.sh           prints the map
#   scripts/include_map.sh --check   also prints every arrow that does not point down the floors
#                                    below and exits 1 if there is one
# The files directly in game/ form the room "game" (the list of every room's registering
# function, which includes no room).
set -euo pipefail
cd "$(dirname "$0")/.."

# The floors, bottom first. A room may include only rooms on floors below its own; rooms on one
# floor are independent of each other. A new room needs a floor here before it passes --check.
FLOORS=(
  "game"
  "core"
  "targets"
  "hammer"
  "level"
  "closing"
  "presentation"
  "autoplay"
)

room_of() {  # game/hammer/Hammer.h -> hammer, game/GameTypes.h -> game
  local rest=${1#game/}
  if [[ $rest == */* ]]; then echo "${rest%%/*}"; else echo game; fi
}

arrows() {  # "from to file" once per include of one room's header by another room's file
  local file inc
  while IFS= read -r file; do
    while IFS= read -r inc; do
      local from to
      from=$(room_of "$file")
      to=$(room_of "$inc")
      if [[ $from != "$to" ]]; then echo "$from $to $file"; fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(game\/[^"]*\)".*/\1/p' "$file")
  done < <(find game -name '*.h' -o -name '*.cpp' | sort)
}

declare -A floor_of
for i in "${!FLOORS[@]}"; do
  for room in ${FLOORS[$i]}; do floor_of[$room]=$i; done
done

all=$(arrows)
map=$(awk '{ print $1, $2 }' <<<"$all" | sort | uniq -c | awk '$2 != "" { printf "%s -> %s (%d)\n", $2, $3, $1 }')
if [[ -n $map ]]; then echo "$map"; fi

[[ ${1:-} == --check ]] || exit 0
bad=0
for dir in game/*/; do
  room=$(basename "$dir")
  if [[ -z ${floor_of[$room]+x} ]]; then
    echo "room $room has no floor: add it to FLOORS in scripts/include_map.sh"
    bad=1
  fi
done
while read -r from _ to _; do
  [[ -z $from ]] && continue
  f=${floor_of[$from]:-}
  t=${floor_of[$to]:-}
  [[ -z $f || -z $t ]] && continue
  if ((t >= f)); then
    echo "up or sideways: $from (floor $f) includes $to (floor $t)"
    awk -v from="$from" -v to="$to" '$1 == from && $2 == to { print "    " $3 }' <<<"$all" | sort -u
    bad=1
  fi
done <<<"$map"
exit $bad
