#!/usr/bin/env bash
# Builds the Debian package of Tolvern: a release build without tests and
# benchmarks in build-package/ (BUILD_DIR), with Debian's hardening flags
# (dpkg-buildflags: fortify, stack protector, relro, bindnow), then cpack.
# Arguments go to the cmake configure step (-DTOLVERN_PACKAGE_MAINTAINER=...).
# When lintian is installed it checks the package, and an error or a warning
# fails the build. Prints the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-package}

command -v dpkg-shlibdeps >/dev/null ||
  echo "package: dpkg-shlibdeps (dpkg-dev) is missing; dependencies are named by hand" >&2

if command -v dpkg-buildflags >/dev/null; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  # CMake reads CFLAGS, CXXFLAGS and LDFLAGS at configure time; it has no
  # CPPFLAGS, so the preprocessor flags (_FORTIFY_SOURCE) go with the others.
  cppflags=$(dpkg-buildflags --get CPPFLAGS)
  CFLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags"
  CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
  export CFLAGS CXXFLAGS LDFLAGS
else
  echo "package: dpkg-buildflags (dpkg-dev) is missing; built without Debian's hardening flags" >&2
fi

rm -rf "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVERN_TESTS=OFF -DTOLVERN_BENCH=OFF \
  -DTOLVERN_SANITIZE=OFF -DTOLVERN_FUZZ=OFF "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tolvern_*.deb)
dpkg-deb --info "$deb" >/dev/null

if command -v lintian >/dev/null; then
  # Errors and warnings fail; informational tags are shown only.
  report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
  [ -z "$report" ] || printf '%s\n' "$report" >&2
  if grep -qE '^[EW]: ' <<<"$report"; then
    echo "package: lintian found errors or warnings" >&2
    exit 1
  fi
else
  echo "package: lintian is not installed; the package was not checked" >&2
fi
echo "$PWD/$deb"
