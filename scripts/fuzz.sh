#!/usr/bin/env bash
# Builds the fuzz targets of the loaders (tests/fuzz, clang + libFuzzer + ASan/UBSan), writes their seed
# corpora from the assets and the kept saves, and runs every target for FUZZ_SECONDS (default 60) on its
# corpus. A crash, a leak or a sanitizer report fails the run; the input that caused it is kept in
# build/fuzz/findings/<Target>/. Prints each target's executions and corpus size.
#   scripts/fuzz.sh                 FUZZ_SECONDS=600 scripts/fuzz.sh    FUZZ_TARGETS="TableFuzz" scripts/fuzz.sh
# FUZZ_JOBS=N runs N targets at once. FUZZ_SECONDS=0 only replays each corpus; `make test SANITIZE=1` runs
# every target for FUZZ_SECONDS=3 after the sanitizer tests.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-60}
BUILD=${FUZZ_BUILD:-build/fuzz}

cmake -S tests/fuzz -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD"

# The seeds are rewritten each time (they follow the assets); what fuzzing adds is kept beside them.
rm -rf "$BUILD/seeds"
"$BUILD/FuzzSeeds" "$BUILD/seeds" >/dev/null

targets=${FUZZ_TARGETS:-$(cd "$BUILD" && ls -- *Fuzz)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
JOBS=${FUZZ_JOBS:-1}

run_target() {
  local t=$1 corpus="$BUILD/corpus/$1" findings="$BUILD/findings/$1" args
  mkdir -p "$corpus" "$findings"
  if [ "$SECONDS_EACH" -eq 0 ]; then
    args=(-runs=0)
  else
    args=(-max_total_time="$SECONDS_EACH" -timeout=120 -rss_limit_mb=2048 -print_final_stats=1)
  fi
  if "$BUILD/$t" "${args[@]}" -artifact_prefix="$findings/" "$corpus" "$BUILD/seeds/$t" >"$findings.log" 2>&1; then
    echo ok >"$findings.result"
  else
    echo "FAILED (see $findings.log)" >"$findings.result"
  fi
}

running=0
for t in $targets; do
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
total=0
printf '%-20s %12s %8s %s\n' target executions corpus result
for t in $targets; do
  log="$BUILD/findings/$t.log"
  result=$(cat "$BUILD/findings/$t.result")
  [ "$result" = ok ] || failed=1
  execs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' || true)
  [ -n "$execs" ] || execs=$(grep -Eo '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
  files=$(find "$BUILD/corpus/$t" "$BUILD/seeds/$t" -type f | wc -l)
  total=$((total + ${execs:-0}))
  printf '%-20s %12s %8s %s\n' "$t" "${execs:-0}" "$files" "$result"
done
echo "total executions: $total"
exit $failed
