#!/usr/bin/env bash
# Fuzzing of the text routines that take outside input (targets in fuzz/,
# built with clang, libFuzzer, ASan and UBSan in build/fuzz).
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]   fuzz each target SECONDS (default 60), one after another
#   bash scripts/fuzz.sh --runs N [SECONDS] [TARGET...]  fuzz each target for N executions (at most SECONDS)
#   bash scripts/fuzz.sh --replay [TARGET...]    run each target over its committed corpus only (CI)
#
# Seeds are committed in fuzz/corpus/<target>/. Inputs found while fuzzing go
# to build/fuzz/corpus/<target>/ (copy the interesting ones to the seeds);
# a failing input to build/fuzz/crashes/<target>/. Exits non-zero when a
# target fails. VORTA_FUZZ_MAX_LEN bounds the inputs (default 4096 bytes;
# smaller inputs run faster where a target's cost grows with their length).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
BUILD=build/fuzz
ALL=(fuzz_sql_params fuzz_bloco_sql fuzz_display_format fuzz_num_edit fuzz_options fuzz_csv)

mode=time budget=60
case "${1:-}" in
  --replay) mode=replay; shift ;;
  --runs)
    mode=runs; budget=${2:?executions}; shift 2
    cap=0
    case "${1:-}" in ''|*[!0-9]*) ;; *) cap=$1; shift ;; esac ;;
  ''|*[!0-9]*) ;;
  *) budget=$1; shift ;;
esac
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${ALL[@]}")

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ missing: bash scripts/setup.sh" >&2; exit 1; }
[ -f "$BUILD/CMakeCache.txt" ] || cmake --preset fuzz >/dev/null
cmake --build "$BUILD" --target "${targets[@]}" >"$BUILD/build.log" 2>&1 || { cat "$BUILD/build.log" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Long runs: no allocation stacks kept (a third faster; a failing input is
# replayed with them).
[ "$mode" = replay ] || export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0}
failed=()
for t in "${targets[@]}"; do
  seeds=fuzz/corpus/$t
  [ -d "$seeds" ] || { echo "fuzz.sh: no seeds in $seeds" >&2; exit 1; }
  if [ "$mode" = replay ]; then
    mkdir -p "$BUILD/crashes/$t"
    if "$BUILD/bin/$t" -runs=0 -artifact_prefix="$BUILD/crashes/$t/" "$seeds" >"$BUILD/$t.replay.log" 2>&1; then
      echo "$t: $(find "$seeds" -type f | wc -l) seeds pass"
    else
      echo "$t: FAILED (log: $BUILD/$t.replay.log)"; tail -n 30 "$BUILD/$t.replay.log"; failed+=("$t")
    fi
    continue
  fi
  mkdir -p "$BUILD/corpus/$t" "$BUILD/crashes/$t"
  limit=(-max_total_time="$budget")
  [ "$mode" = runs ] && limit=(-runs="$budget" -max_total_time="$cap")
  # New inputs go to the first folder; the seeds are only read.
  if "$BUILD/bin/$t" "${limit[@]}" -timeout=10 -rss_limit_mb=4096 -max_len="${VORTA_FUZZ_MAX_LEN:-4096}" -print_final_stats=1 \
       -artifact_prefix="$BUILD/crashes/$t/" "$BUILD/corpus/$t" "$seeds" >"$BUILD/$t.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/$t.log")
    secs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$BUILD/$t.log")
    echo "$t: ${runs:-?} executions, ${secs:-?}/s, no failure"
  else
    echo "$t: FAILED (log: $BUILD/$t.log, input in $BUILD/crashes/$t/)"; tail -n 40 "$BUILD/$t.log"; failed+=("$t")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "failed: ${failed[*]}" >&2; exit 1; }
