#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite on a build that treats
# every warning as an error, the Debian package's checks on a package built for them, then the
# engine's tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
# Ninja starts a target's files as soon as their own inputs are there, not once every target it
# links with is built, which keeps a two-core machine busy; a build folder keeps the generator it
# was made with.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
# The browser's path is tested with a home page of no one's (the .invalid domain never
# resolves); the package is built with its own. Line tables only: a failure's backtrace names
# files and lines, in a fifth less compile time than full debugging information.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DFROSTLUME_WARNINGS_AS_ERRORS=ON \
  -DFROSTLUME_HOME_PAGE=https://frostlume.invalid/
cmake --build build -j"$(nproc)"
# The other builds run build/'s picture embedder and catalogue compiler instead of building them.
export FROSTLUME_HOST_TOOLS=$PWD/build
tools/package.sh

# The sanitizers' build at -O1, as AddressSanitizer's authors advise, with line tables for its
# reports: it compiles in half the time of -O2 with full debugging information, and its tests run
# as fast. Its program is the renderer alone: the engine's tests run the program only to render,
# and the desktop window's code would be compiled for nothing.
sanitized() {
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROSTLUME_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DFROSTLUME_HOST_TOOLS="$FROSTLUME_HOST_TOOLS" -DFROSTLUME_WARNINGS_AS_ERRORS=ON \
    -DFROSTLUME_BUILD_BENCH=OFF -DFROSTLUME_BUILD_SHELL=OFF
  cmake --build build-sanitize -j"$(nproc)" --target engine_tests frostlume_settings_test
  ctest --test-dir build-sanitize --output-on-failure --no-tests=error --timeout 300 -j"$(nproc)" \
    -L engine
}

# The sanitizers' build and its tests run beside the end-to-end groups and the Windows build and
# its checks: at nice 10 on a machine of eight cores or more, and on a smaller one at the idle
# priority, where they take only the time the others leave (the groups wait on their desktops
# much of it). Their output comes last.
mkdir -p build-sanitize
sanitizer_log=build-sanitize/run.log
priority=(nice -n 10)
[ "$(nproc)" -ge 8 ] || priority=(chrt --idle 0)
"${priority[@]}" bash -c "set -euo pipefail; $(declare -f sanitized); sanitized" \
  > "$sanitizer_log" 2>&1 &
sanitizer=$!
# The end-to-end groups mostly wait on their desktops: four run at once even on two cores. A test
# without a time-out of its own (the unit tests) gets five minutes, so that a hung one costs
# minutes, not the whole run.
jobs=$(nproc)
[ "$jobs" -ge 4 ] || jobs=4
status=0
ctest --test-dir build --output-on-failure --no-tests=error --timeout 300 -j"$jobs" || status=$?
# The Windows program, cross-built, with its tests and end-to-end checks under Wine.
if [ "$status" -eq 0 ]; then
  tools/win32/test-windows.sh build || status=$?
fi
sanitizer_status=0
wait "$sanitizer" || sanitizer_status=$?
cat "$sanitizer_log"
[ "$status" -ne 0 ] || status=$sanitizer_status
exit "$status"
