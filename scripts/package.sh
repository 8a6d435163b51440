#!/usr/bin/env bash
# Builds the Debian package of Tolvern: a release build without tests and
# benchmarks in build-package/ (BUILD_DIR), then cpack. Arguments go to the
# cmake configure step (-DTOLVERN_PACKAGE_MAINTAINER=...). Prints the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-package}

command -v dpkg-shlibdeps >/dev/null ||
  echo "package: dpkg-shlibdeps (dpkg-dev) is missing; dependencies are named by hand" >&2

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVERN_TESTS=OFF -DTOLVERN_BENCH=OFF \
  -DTOLVERN_SANITIZE=OFF -DTOLVERN_FUZZ=OFF "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/tolvern_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tolvern_*.deb)
dpkg-deb --info "$deb" >/dev/null
echo "$PWD/$deb"
