#!/usr/bin/env bash
# What `install-deps.sh run` (tools/run.sh) would install: the build and the program's own
# libraries, a part of the whole list, and nothing of the test set.
set -euo pipefail
install_deps=$1
run=$("$install_deps" run --list)
all=$("$install_deps" --list)
for needed in g++ cmake qt6-base-dev qt6-l10n-tools zlib1g-dev; do
  grep -qx "$needed" <<<"$run" || { echo "run lacks $needed"; exit 1; }
done
if grep -E 'wine|sway|mingw|xwayland|gtest|xvfb|openbox|lintian|nsis' <<<"$run"; then
  echo "run installs test packages"
  exit 1
fi
for package in $run; do
  grep -qx "$package" <<<"$all" || { echo "$package is not in the whole list"; exit 1; }
done
echo "run installs $(wc -l <<<"$run") packages of $(wc -l <<<"$all")"
