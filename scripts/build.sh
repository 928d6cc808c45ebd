#!/usr/bin/env bash
# Configures (Ninja, in build/) and builds everything.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

cmake -S . -B build -G Ninja
cmake --build build
