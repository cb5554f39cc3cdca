#!/usr/bin/env bash
# The sanitizer half of CI: the test programs of every layer below the screens
# and of the stand-in, built with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz (which the fuzz targets share),
# then every fuzz target for FUZZ_SECONDS (default 15) on its corpus, one
# per core.
#
# Reports go to files, so that one from a stand-in server the tests started
# (whose output nobody reads) fails the run as well; suppressed leaks are
# listed, with why, in scripts/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
velvane_install_deps

build=${VELVANE_FUZZ_BUILD:-build-fuzz}
velvane_configure_fuzz
labels=()
for layer in $(awk '/^[a-z]/ && $1 != "screens" && $1 != "program" { print $1 }' src/layers.txt) standin; do
  if [ -n "$(find "tests/$layer" -maxdepth 1 \( -name '*_test.cpp' -o -name 'tst_*.cpp' \) 2>/dev/null)" ]; then
    labels+=("$layer")
  fi
done
programs=()
for layer in "${labels[@]}"; do programs+=("test_$layer"); done
cmake --build "$build" -j "$(nproc)" --target "${programs[@]}" velvane-standin velvane-export velvane-fuzz

reports="$PWD/$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
status=0
label_regex="^($(IFS='|'; echo "${labels[*]}"))\$"
ctest --test-dir "$build" -L "$label_regex" --output-on-failure -j "$(nproc)" --timeout 900 || status=1
if [ -n "$(ls -A "$reports")" ]; then
  echo "Sanitizer reports:"
  for f in "$reports"/*; do
    echo "== $f"
    cat "$f"
  done
  status=1
fi
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
VELVANE_FUZZ_JOBS=$(nproc) scripts/fuzz.sh "${FUZZ_SECONDS:-15}" || status=1
exit "$status"
