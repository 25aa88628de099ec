#!/usr/bin/env bash
# Cross-builds the Windows program with warnings as errors in build-win and runs its checks under
# Wine: the engine's tests, the registry, the frames against the Linux build's and the window on
# a real desktop, and the installer. Usage: tools/win32/test-windows.sh [LINUX_BUILD_FOLDER]
# (default build; it must hold a built Linux program and its X test helper).
set -euo pipefail
cd "$(dirname "$0")/../.."
linux_build=$(realpath "${1:-build}")
cmake -S . -B build-win --toolchain tools/win32/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROSTLUME_WARNINGS_AS_ERRORS=ON \
  -DFROSTLUME_LINUX_BUILD="$linux_build"
cmake --build build-win -j"$(nproc)"
ctest --test-dir build-win --output-on-failure
