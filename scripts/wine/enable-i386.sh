#!/usr/bin/env bash
# Lets this machine run i386 Linux programs, which the 32-bit wine is. Where the
# kernel cannot run them itself, registers qemu-user's qemu-i386 for i386 ELF
# files with binfmt_misc (as root; the registration lasts until the next boot).
# Usage: scripts/wine/enable-i386.sh    (exit status 0: i386 programs run)
set -euo pipefail

probe=/usr/lib/wine/wineserver32   # an i386 program that wine32:i386 brings
interpreter=/usr/bin/qemu-i386
binfmt=/proc/sys/fs/binfmt_misc

fail() { echo "enable-i386: $*" >&2; exit 1; }
runs() { "$probe" --version >/dev/null 2>&1; }

[ -x "$probe" ] || fail "$probe is missing: install Debian's wine32:i386 first (scripts/wine/install.sh)"
runs && exit 0

[ "$(id -u)" -eq 0 ] || fail "this kernel cannot run i386 programs, and registering $interpreter for them needs root"
[ -x "$interpreter" ] || fail "$interpreter is missing: install Debian's qemu-user (scripts/wine/install.sh)"
if [ ! -e "$binfmt/register" ]; then
  mount -t binfmt_misc binfmt_misc "$binfmt" || fail "cannot mount binfmt_misc at $binfmt"
fi
if [ -e "$binfmt/qemu-i386" ]; then
  echo 1 > "$binfmt/qemu-i386"
else
  # The ELF header of an i386 executable or shared object; flags O (open the
  # file for the interpreter) and C (credentials from the file).
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  echo ":qemu-i386:M::$magic:$mask:$interpreter:OC" > "$binfmt/register" ||
    fail "binfmt_misc refused the registration of $interpreter"
fi
runs || fail "$probe still does not run after registering $interpreter"
