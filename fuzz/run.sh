#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a given time, starting from its
# seed corpus (fuzz/corpus/<name>/) and the inputs found by earlier runs
# (<build>/fuzz/corpus/<name>/), and prints the executions and crashes of
# each. Fails when a target crashed or a sanitizer reported; the input that
# did it is kept as <build>/fuzz/artifacts/<name>-crash-*.
#   fuzz/run.sh <build-dir> <seconds-per-target> [parallel-jobs]
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=$2
jobs=${3:-1}
src=$(cd "$(dirname "$0")" && pwd)
bin=$build/fuzz
mkdir -p "$bin/corpus" "$bin/artifacts" "$bin/logs"

targets=()
for t in "$bin"/fuzz_*; do
  [ -x "$t" ] && targets+=("$(basename "$t" | sed 's/^fuzz_//')")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets in $bin" >&2
  exit 1
fi

run_one() {
  local name=$1
  local dict=()
  [ -f "$src/dict/$name.dict" ] && dict=(-dict="$src/dict/$name.dict")
  mkdir -p "$bin/corpus/$name" "$src/corpus/$name"
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:malloc_context_size=10 \
  LSAN_OPTIONS=suppressions=$src/../tests/lsan.supp:print_suppressions=0 \
    "$bin/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
      -malloc_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$bin/artifacts/$name-" \
      "${dict[@]}" "$bin/corpus/$name" "$src/corpus/$name" >"$bin/logs/$name.log" 2>&1
  echo $? >"$bin/logs/$name.status"
}

running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-16s %12s %8s\n' target executions crashes
for name in "${targets[@]}"; do
  log=$bin/logs/$name.log
  status=$(cat "$bin/logs/$name.status")
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  crashes=0
  if [ "$status" != 0 ] || grep -q 'ERROR: \(AddressSanitizer\|LeakSanitizer\|libFuzzer\)\|runtime error:' "$log"; then
    crashes=1
    failed=1
  fi
  printf '%-16s %12s %8s\n' "$name" "${execs:-?}" "$crashes"
  if [ "$crashes" != 0 ]; then
    echo "---- $name: $log"
    grep -m1 -B2 -A30 'ERROR: \|runtime error:\|deadly signal\|Test unit written' "$log" | head -60
  fi
done
exit $failed
