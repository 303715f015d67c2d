#!/usr/bin/env bash
# Time from exec to the first offscreen frame (goal: under 150 ms): strace stamps the exec and
# the opening of a screenshot taken of frame one, after its draw and read-back. Median of RUNS.
# Usage: bench/first_frame.sh [NAILRUSH_BINARY] [RUNS]
set -euo pipefail
game=$(realpath "${1:-build/nailrush}")
runs=${2:-9}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
times=()
for i in $(seq "$runs"); do
  NAILRUSH_DATA_DIR=$out NAILRUSH_CONFIG_DIR=$out \
    strace -f --seccomp-bpf -ttt -e trace=execve,openat -o "$out/strace.txt" \
    "$game" --offscreen --seconds 0.01 --screenshot "0:$out/first.png" >/dev/null 2>&1
  start=$(grep -m1 'execve(' "$out/strace.txt" | awk '{print $2}')
  shot=$(grep -m1 "openat.*first.png" "$out/strace.txt" | awk '{print $2}')
  times+=("$(echo "($shot - $start) * 1000" | bc -l | xargs printf '%.1f')")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | sed -n "$(((runs + 1) / 2))p")
echo "first frame after exec: median $median ms  goal: < 150 ms"
echo "runs (ms): $(echo "$sorted" | tr '\n' ' ')"
