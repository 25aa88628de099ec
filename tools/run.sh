#!/usr/bin/env bash
# Installs what building and running need and is missing, builds the program, and starts the
# ornament. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh run
# The program alone, without the tests and benchmarks and what they need.
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROSTLUME_BUILD_TESTS=OFF \
  -DFROSTLUME_BUILD_BENCH=OFF
cmake --build build-run -j"$(nproc)" --target frostlume
exec build-run/frostlume "$@"
