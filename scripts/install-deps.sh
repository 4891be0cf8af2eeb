#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the Wine run need.
# Only what is missing is installed, so a warm machine pays nothing.
set -euo pipefail

# python3 draws the sample pictures and packs the release zip; chromium
# renders the help file in its test; the test sessions make their Japanese
# and English locales from the sources in locales.
pkgs=(cmake ninja-build g++ clang libclang-rt-dev
      g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
      wine64 wine xvfb xauth xdotool openbox x11-utils
      googletest libgtest-dev libbenchmark-dev
      imagemagick fonts-ipafont-gothic icoutils
      python3 chromium locales)
# The 32-bit guest (scripts/guest32-image.sh): downloaded and unpacked here,
# booted in a full-system emulator.
if [ "${1:-}" = guest32 ]; then
  pkgs=(debian-archive-keyring qemu-system-x86 e2fsprogs cpio gzip xz-utils zstd kmod)
fi

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep 'install ok installed' >/dev/null || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

[ "${1:-}" = guest32 ] && exit 0

# The posix thread model is the one with std::mutex, which GoogleTest needs.
for t in x86_64 i686; do
  if [ -x "/usr/bin/$t-w64-mingw32-g++-posix" ]; then :; else
    echo "missing $t-w64-mingw32-g++-posix" >&2; exit 1
  fi
done
