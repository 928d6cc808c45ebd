#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test stage in turn.
# The first stage that fails ends the run with a non-zero status.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

stage() { printf '\n=== %s ===\n' "$*"; }

stage "dependencies"
bash scripts/install-deps.sh

stage "build"
bash scripts/build.sh

stage "unit tests"
ctest --test-dir build --output-on-failure

stage "sanitizers"
bash scripts/sanitize.sh

# Further stages run when their scripts exist.
stage "fuzz"
if [[ -f scripts/fuzz.sh ]]; then
  bash scripts/fuzz.sh
else
  echo "(no scripts/fuzz.sh yet)"
fi

stage "end to end"
if [[ -f tests/e2e/run.sh ]]; then
  SANITIZED_PROGRAM=build-asan/project1 bash tests/e2e/run.sh
else
  echo "(no tests/e2e/run.sh yet)"
fi

stage "all stages passed"
