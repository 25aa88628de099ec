#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite on a build that treats
# every warning as an error, the Debian package's checks on a package built for them, then the
# engine's tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROSTLUME_WARNINGS_AS_ERRORS=ON
cmake --build build -j"$(nproc)"
tools/package.sh
ctest --test-dir build --no-tests=error --output-on-failure -j"$(nproc)"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROSTLUME_SANITIZE=ON \
  -DFROSTLUME_WARNINGS_AS_ERRORS=ON -DFROSTLUME_BUILD_BENCH=OFF
cmake --build build-sanitize -j"$(nproc)" --target engine_tests frostlume_settings_test
ctest --test-dir build-sanitize --no-tests=error --output-on-failure -j"$(nproc)" -L engine

# The Windows program, cross-built, with its tests and end-to-end checks under Wine.
tools/win32/test-windows.sh build
