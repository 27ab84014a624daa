#!/usr/bin/env bash
# Installs what running the Windows executables under Wine needs, when it is
# missing: Debian's wine and wine64 (the x86_64 build), wine32:i386 (the i686
# product) and qemu-user, and makes i386 programs runnable (enable-i386.sh).
# install-deps.sh installs them in one go with what building needs.
# Usage: scripts/wine/install.sh    (as root when anything is missing)
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  [ "$(id -u)" -eq 0 ] || { echo "install: adding the i386 architecture for wine32 needs root" >&2; exit 1; }
  echo "install: adding the i386 architecture for wine32"
  dpkg --add-architecture i386
  # install-deps.sh updates the package lists before it installs wine32:i386.
fi
scripts/install-deps.sh wine wine64 wine32:i386 qemu-user
scripts/wine/enable-i386.sh
