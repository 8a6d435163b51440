#!/usr/bin/env bash
# Installs what building, testing and benchmarking Tolvern need (Debian).
# Safe to run again: only missing packages are installed.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libncurses-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcups2-dev
  libinih-dev
  # test peers and tools: a real terminal, a CUPS server and an IPP printer
  tmux cups-daemon cups-client cups-ipp-utils cups-ppdc dbus-daemon procps
  # the driver list (lpinfo -m) of a print server that runs Tolvern as its filter
  cups
  # tolvern-printer-app: PAPPL; its tests drive the web page in a browser,
  # which node speaks to over the DevTools pipe
  libpappl-dev chromium nodejs
  # a print server that renders text for an IPP Everywhere queue; python3
  # reads the pages the PCL interpreter draws
  cups-filters ghostscript fonts-dejavu-core python3
  clang libclang-rt-dev
  man-db groff-base dpkg-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
# A package's start script must not start system daemons here (cupsd, dbus).
policy=/usr/sbin/policy-rc.d
added_policy=0
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | "${as_root[@]}" tee "$policy" >/dev/null
  "${as_root[@]}" chmod +x "$policy"
  added_policy=1
fi
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
[ "$added_policy" -eq 0 ] || "${as_root[@]}" rm -f "$policy"
