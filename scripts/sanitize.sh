#!/usr/bin/env bash
# Builds the library, the program, its tools and the tests with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs the
# whole CTest suite there with leak detection on. Leaks the platform
# libraries never free are suppressed by tests/lsan.supp; any other report
# (memory error, leak, undefined behaviour, which halts at once) ends the
# script with a non-zero status.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=build-asan
sanitizers=address,undefined

source scripts/sanitizer-env.sh
# Reports go to files, so that one is seen even where a test keeps a child's
# standard error to itself or expects it to fail. (clang, whose two sanitizers
# share one run-time, writes both kinds there; gcc's would print undefined
# behaviour on standard error still.)
reports="$PWD/$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$reports/report"
export UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$reports/report"

CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=$sanitizers -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers"
cmake --build "$build"

status=0
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure || status=$?
# A file holds only the suppressions used unless something was reported.
found=$(grep -l -E "ERROR: |runtime error:|SUMMARY: " "$reports"/* 2>/dev/null || true)
if [[ -n "$found" ]]; then
  for f in $found; do
    printf '\n--- %s\n' "$f" >&2
    cat "$f" >&2
  done
  echo "sanitize: sanitizer reports in $reports" >&2
  status=1
fi
exit "$status"
