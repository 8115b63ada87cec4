#!/usr/bin/env bash
# Start to hub, headless, whole process: runs `kfight --headless` on a fresh data folder (a first run) until
# just past the frame in which the hub is pushed, RUNS times, and prints every wall time and their median.
#   scripts/bench-startup.sh [RUNS] [KFIGHT]
set -euo pipefail
runs="${1:-9}"
here="$(cd "$(dirname "$0")/.." && pwd)"
kfight="${2:-$here/build/default/src/app/kfight}"
[[ -x "$kfight" ]] || { echo "bench-startup: no game binary at $kfight (build it first)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A discovery run finds the frame of the hub's push from the game's own log line.
"$kfight" --headless --frames 1200 --data-dir "$work/probe" >"$work/probe.log" 2>&1 || true
frame="$(grep -o 'hub pushed at frame [0-9]*' "$work/probe.log" | head -1 | grep -o '[0-9]*$' || true)"
[[ -n "$frame" ]] || { echo "bench-startup: the hub was never pushed; log:" >&2; tail -20 "$work/probe.log" >&2; exit 1; }
frames=$((frame + 1))
echo "hub pushed at frame $frame; timing $runs runs of --frames $frames"

times=()
for i in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    "$kfight" --headless --frames "$frames" --data-dir "$work/run$i" >"$work/run$i.log" 2>&1 \
        || { echo "bench-startup: run $i failed; log:" >&2; tail -20 "$work/run$i.log" >&2; exit 1; }
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    grep -q 'hub pushed at frame' "$work/run$i.log" || { echo "bench-startup: run $i did not reach the hub" >&2; exit 1; }
    times+=("$ms")
    echo "run $i: ${ms} ms"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}')
echo "median wall time, start to hub (whole process): ${median} ms over $runs runs"
