#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang in build-fuzz and runs each for
# SECONDS (default 20) on its seed corpus, JOBS at a time (default 1; CI runs
# one per core). New inputs go to a scratch folder, so the committed corpus
# stays as it is. A crash, leak, hang or sanitizer report fails the run; the
# input is kept in build-fuzz/findings/ and the log in build-fuzz/fuzz-logs/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 20 tds_rpc
#   VELVANE_FUZZ_JOBS=2                       targets run side by side
#   VELVANE_FUZZ_ARGS="-runs=2000000"         more libFuzzer options
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

seconds=${1:-20}
(($#)) && shift
build=${VELVANE_FUZZ_BUILD:-build-fuzz}
jobs=${VELVANE_FUZZ_JOBS:-1}
velvane_configure_fuzz
cmake --build "$build" -j "$(nproc)" --target velvane-fuzz

targets=("$@")
if ((${#targets[@]} == 0)); then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

mkdir -p "$build/findings" "$build/fuzz-logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# One target: its log, and a result line beside it.
fuzz_one() {
  local target=$1 scratch log result runs cov
  scratch=$(mktemp -d)
  log="$build/fuzz-logs/$target.log"
  # shellcheck disable=SC2086  # the extra options are words
  if nice -n 10 "$build/bin/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" ${VELVANE_FUZZ_ARGS:-} \
    "$scratch" "fuzz/corpus/$target" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
  fi
  rm -rf "$scratch"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -aE '^#[0-9]+' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  printf 'fuzz_%-16s %-6s %10s runs  %s\n' "$target" "$result" "${runs:-?}" "$cov" >"$log.result"
}

for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  rm -f "$build/fuzz-logs/$target.log.result"
  fuzz_one "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
  log="$build/fuzz-logs/$target.log"
  cat "$log.result"
  if ! grep -q ' ok ' "$log.result"; then
    failed+=("$target")
    tail -n 60 "$log"
  fi
done
if ((${#failed[@]})); then
  echo "Fuzz targets that found something: ${failed[*]}"
  exit 1
fi
echo "Fuzzed ${#targets[@]} targets: nothing found"
