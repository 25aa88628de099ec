#!/usr/bin/env bash
# Builds the Debian package build-package/frostlume_<version>_amd64.deb: the program for /usr,
# with its launcher, icons, metadata, manual page, About page and licences.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
# Debian's hardening: fortified functions, a stack protector, a read-only relocation table bound
# at start, a position-independent program.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxx_flags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
# The package's files are stripped (CPACK_STRIP_FILES): debugging information would be compiled
# only to be thrown away, at a fifth of the build's time.
cxx_flags=$(sed -E 's/(^| )-g( |$)/\1\2/' <<<"$cxx_flags")
linker_flags=$(dpkg-buildflags --get LDFLAGS)
# FROSTLUME_HOST_TOOLS may name a native build folder whose build-time tools the package's
# build runs instead of building its own (the test command hands it build/).
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="$linker_flags" \
  -DFROSTLUME_BUILD_TESTS=OFF -DFROSTLUME_BUILD_BENCH=OFF -DFROSTLUME_WARNINGS_AS_ERRORS=ON \
  -DFROSTLUME_HOST_TOOLS="${FROSTLUME_HOST_TOOLS:-}"
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB)
ls build-package/frostlume_*_amd64.deb
