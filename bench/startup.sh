#!/usr/bin/env bash
# Whole-process times, each build's runs interleaved with the others' so that the shared
# machine's load falls on all of them alike. Per build: the median and range of RUNS runs of a
# headless run that stops after its first frame (`--seconds 0.02`, goal: under 10 ms), of the
# level played to its end and beyond (`--autoplay --seconds 240`), and of an offscreen run that
# writes a screenshot of its first frame and stops (at most the time from exec to the written
# screenshot, goal: under 150 ms; bench/first_frame.sh stamps the file's opening instead).
# Usage: bench/startup.sh [RUNS] NAILRUSH_BINARY...
set -euo pipefail
runs=${1:-21}
shift
games=("$@")
[ ${#games[@]} -gt 0 ] || games=(build/nailrush)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export NAILRUSH_DATA_DIR=$out NAILRUSH_CONFIG_DIR=$out

# Milliseconds of one run, to a tenth.
time_run() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "scale=1; ($end - $start) / 1000000" | bc
}

summary() {
    local sorted
    sorted=$(sort -n "$1")
    echo "median $(echo "$sorted" | sed -n "$(((runs + 1) / 2))p") ms" \
        "[$(echo "$sorted" | head -1)-$(echo "$sorted" | tail -1)]"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in $(seq "$runs"); do
    for g in "${!games[@]}"; do
        time_run "${games[$g]}" --headless --seconds 0.02 >>"$out/first.$g"
        time_run "${games[$g]}" --headless --autoplay --seconds 240 >>"$out/level.$g"
        time_run "${games[$g]}" --offscreen --seconds 0.01 --screenshot "0:$out/first.png" \
            >>"$out/shot.$g"
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
for g in "${!games[@]}"; do
    echo "${games[$g]}"
    echo "  --headless --seconds 0.02 (goal < 10 ms):       $(summary "$out/first.$g")"
    echo "  --headless --autoplay --seconds 240:            $(summary "$out/level.$g")"
    echo "  --offscreen, first frame's screenshot (< 150):  $(summary "$out/shot.$g")"
done
