#!/usr/bin/env bash
# Cross-builds the Windows program with warnings as errors in build-win and runs its checks under
# Wine: the engine's tests, the registry, the frames against the Linux build's and the window on
# a real desktop, and the installer. Usage: tools/win32/test-windows.sh [LINUX_BUILD_FOLDER]
# (default build; it must hold a built Linux program and its X test helper).
set -euo pipefail
cd "$(dirname "$0")/../.."
linux_build=$(realpath "${1:-build}")
# The pictures are embedded and the catalogues compiled by the Linux build's own tools. Line
# tables only: enough for a backtrace under Wine, in a fifth less build time on two cores than
# full debugging information.
cmake -S . -B build-win --toolchain tools/win32/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DFROSTLUME_WARNINGS_AS_ERRORS=ON \
  -DFROSTLUME_LINUX_BUILD="$linux_build" -DFROSTLUME_HOST_TOOLS="$linux_build"
cmake --build build-win -j"$(nproc)"

# Each run has a Wine prefix of its own, named for the process that owns it: two runs never
# share a registry or a Wine server, and a run never meets what a killed run left (a stored Run
# value, a half-made prefix, a program still running in it). The prefixes of runs that have
# ended are ended and removed here.
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# The server is waited for: Wine finds a prefix's server by its folder's device and inode, so a
# server that outlived its folder could answer a new prefix made on the same inode.
end_prefix() {
  WINEPREFIX=$1 "$wineserver" -k 2>/dev/null || true
  WINEPREFIX=$1 "$wineserver" -w 2>/dev/null || true
  rm -rf "$1" "$1.lock"
}
scratch=${TMPDIR:-/tmp}
for prefix in "$scratch"/frostlume-wine-run.*; do
  [ -d "$prefix" ] || continue
  owner=${prefix#"$scratch"/frostlume-wine-run.}
  owner=${owner%%.*}
  if ! kill -0 "$owner" 2>/dev/null; then
    end_prefix "$prefix"
  fi
done
FROSTLUME_WINEPREFIX=$(mktemp -d "$scratch/frostlume-wine-run.$$.XXXXXX")
export FROSTLUME_WINEPREFIX
trap 'end_prefix "$FROSTLUME_WINEPREFIX"' EXIT
# The groups have desktops and prefixes of their own and run side by side, four at once even on
# two cores. A test without a time-out of its own gets five minutes.
jobs=$(nproc)
[ "$jobs" -ge 4 ] || jobs=4
ctest --test-dir build-win --output-on-failure --no-tests=error --timeout 300 -j"$jobs"
