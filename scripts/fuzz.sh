#!/usr/bin/env bash
# Builds the reader's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for about 30 seconds,
# seeded with the two built-in window descriptions and given the words of the
# format (fuzz/reader.dict). Any finding (crash, leak, sanitizer report,
# timeout, memory limit) ends the script with a non-zero status.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=build-fuzz
seconds="${FUZZ_SECONDS:-30}"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja \
  -DRAVOULIN_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target reader_fuzz

corpus="$build/corpus"
artifacts="$build/artifacts"
rm -rf "$corpus" "$artifacts"
mkdir -p "$corpus" "$artifacts"
cp "$build/descriptions/unit1.bin" "$build/descriptions/unit2.bin" "$corpus/"

# The target's stack traces are only readable with the symbolizer.
if command -v llvm-symbolizer-14 >/dev/null; then
  export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer-14)}"
fi
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

"$build/fuzz/reader_fuzz" "$corpus" -dict=fuzz/reader.dict \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts/" -print_final_stats=1

for kind in crash leak oom timeout; do
  if compgen -G "$artifacts/$kind-*" >/dev/null; then
    echo "fuzz: findings in $artifacts" >&2
    exit 1
  fi
done
