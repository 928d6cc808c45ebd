# Sourced by the sanitizer stage and the end-to-end run: how a program built
# with AddressSanitizer and UndefinedBehaviorSanitizer reports and ends. A
# build without them ignores these variables.
# shellcheck shell=bash
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1"
# Function names and lines in the reports.
if command -v llvm-symbolizer-14 >/dev/null; then
  export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer-14)}"
fi
