#!/usr/bin/env bash
# The map of includes between the rooms (folders) of game/: one line "from -> to (N)" for every
# pair of rooms where files of the first include N headers of the second.
#   scripts/include_map.sh [DIR]           prints the map of DIR/game (DIR: the repository)
#   scripts/include_map.sh --check [DIR]   also prints every arrow that does not point down the
#                                          floors below and exits 1 if there is one
# The files directly in game/ form the room "game" (the list of every room's registering
# function, which includes no room).
set -euo pipefail
check=false
if [[ ${1:-} == --check ]]; then
  check=true
  shift
fi
cd "${1:-$(dirname "$0")/..}"

# The floors, bottom first. A room may include only rooms on floors below its own; rooms on one
# floor are independent of each other. A new room needs a floor here before it passes --check.
FLOORS=(
  "game"
  "core"
  "level"
  "targets"
  "hammer"
  "closing"
  "presentation shop"
  "autoplay"
)

arrows() {  # "from to file" once per include of one room's header by another room's file
  find game -name '*.h' -o -name '*.cpp' | sort | xargs -r awk '
    # game/hammer/Hammer.h -> hammer; a file directly in game/ -> game
    function room(path,   parts) {
      return split(path, parts, "/") > 2 ? parts[2] : "game"
    }
    /^[ \t]*#[ \t]*include[ \t]*["<]game\// {
      inc = $0
      sub(/^[^"<]*["<]/, "", inc)
      sub(/[">].*/, "", inc)
      if (room(FILENAME) != room(inc)) print room(FILENAME), room(inc), FILENAME
    }'
}

declare -A floor_of
for i in "${!FLOORS[@]}"; do
  for room in ${FLOORS[$i]}; do floor_of[$room]=$i; done
done

all=$(arrows)
map=$(awk '{ print $1, $2 }' <<<"$all" | sort | uniq -c | awk '$2 != "" { printf "%s -> %s (%d)\n", $2, $3, $1 }')
if [[ -n $map ]]; then echo "$map"; fi

$check || exit 0
bad=0
for dir in game/*/; do
  [[ -d $dir ]] || continue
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
  if [[ -z $f || -z $t ]]; then
    echo "no floor for $from or $to: add it to FLOORS in scripts/include_map.sh"
    bad=1
    continue
  fi
  if ((t >= f)); then
    echo "up or sideways: $from (floor $f) includes $to (floor $t)"
    awk -v from="$from" -v to="$to" '$1 == from && $2 == to { print "    " $3 }' <<<"$all" | sort -u
    bad=1
  fi
done <<<"$map"
exit $bad
