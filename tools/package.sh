#!/usr/bin/env bash
# Builds the Debian package build-package/frostlume_<version>_amd64.deb: the program for /usr,
# with its launcher, icons, metadata, manual page, About page and licences.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DFROSTLUME_BUILD_TESTS=OFF -DFROSTLUME_BUILD_BENCH=OFF -DFROSTLUME_WARNINGS_AS_ERRORS=ON
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB)
ls build-package/frostlume_*_amd64.deb
