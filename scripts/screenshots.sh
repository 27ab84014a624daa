#!/usr/bin/env bash
# Takes the pictures of the two message boxes for the README: the i686
# catalog-restore.exe runs under Wine in a real window on a virtual X display
# (Xvfb), the box is captured as PNG, and OK is pressed.
#   docs/box-os-version.png  "OS Version" on Windows 2000 Service Pack 2
#   docs/box-error.png       "Error" from CreateFile on Windows 2000 Service Pack 1
#                            whose Registration folder is missing
# Usage: scripts/screenshots.sh    (as root when anything needs installing)
set -euo pipefail
cd "$(dirname "$0")/.."
wineprefix=scripts/wine/wineprefix.py

scripts/install-deps.sh xvfb xdotool imagemagick fonts-wine
scripts/wine/install.sh
scripts/build.sh win32
exe=$PWD/build/win32/src/restore/catalog-restore.exe
mkdir -p docs

work=$(mktemp -d "${TMPDIR:-/tmp}/catalog-restore-screenshots.XXXXXX")
xvfb=
cleanup() {
  python3 "$wineprefix" stop "$work/prefix" || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "screenshots: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")

prefix=$work/prefix
echo "screenshots: making a Wine prefix in $work (takes a minute or two)"
python3 "$wineprefix" template "$prefix" >/dev/null
# The look of Windows 2000: its standard colour scheme and no visual theme;
# with no window manager, Wine draws the title bars itself, as Windows does.
# Without a window manager Wine also leaves a new box inactive, where Windows
# shows it active: the inactive title colours are those of an active title.
cat > "$prefix/drive_c/windows-2000-look.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Control Panel\Colors]
"ActiveBorder"="212 208 200"
"ActiveTitle"="10 36 106"
"AppWorkSpace"="128 128 128"
"Background"="58 110 165"
"ButtonAlternateFace"="181 181 181"
"ButtonDkShadow"="64 64 64"
"ButtonFace"="212 208 200"
"ButtonHilight"="255 255 255"
"ButtonLight"="212 208 200"
"ButtonShadow"="128 128 128"
"ButtonText"="0 0 0"
"GradientActiveTitle"="166 202 240"
"GradientInactiveTitle"="166 202 240"
"GrayText"="128 128 128"
"Hilight"="10 36 106"
"HilightText"="255 255 255"
"HotTrackingColor"="0 0 128"
"InactiveBorder"="212 208 200"
"InactiveTitle"="10 36 106"
"InactiveTitleText"="255 255 255"
"InfoText"="0 0 0"
"InfoWindow"="255 255 225"
"Menu"="212 208 200"
"MenuText"="0 0 0"
"Scrollbar"="212 208 200"
"TitleText"="255 255 255"
"Window"="255 255 255"
"WindowFrame"="0 0 0"
"WindowText"="0 0 0"

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]
"ThemeActive"="0"
"DllName"=""

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
REG
WINEPREFIX=$prefix WINEDEBUG=-all /usr/lib/wine/wine64 regedit /S 'C:\windows-2000-look.reg'
# Tahoma, the dialog font of Windows 2000, and Marlett for the close button:
# Debian's wine ships them (fonts-wine) where it does not look, so the prefix
# gets them in its Fonts folder.
cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/"

# shot CAPTION FILE: runs the program, waits for its box, captures it, presses
# OK and checks that the program then ends with status 1.
shot() {
  local caption=$1 file=$2 window status=0
  WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" QEMU_RESERVED_VA=0x82000000 \
    /usr/lib/wine/wine "$exe" &
  local program=$!
  if ! window=$(timeout 180 xdotool search --sync --name "^$caption\$" | head -n 1); then
    kill "$program" 2>/dev/null || true
    echo "screenshots: no \"$caption\" box appeared within 180 s" >&2
    exit 1
  fi
  # Clicking the title bar makes the box the active window, as when it opens on Windows.
  xdotool mousemove --window "$window" 40 8 click 1
  sleep 1
  import -window "$window" -strip "$file"
  xdotool key --clearmodifiers Return
  wait "$program" || status=$?
  [ "$status" -eq 1 ] || { echo "screenshots: the program ended with $status, expected 1" >&2; exit 1; }
  echo "screenshots: $file ($(identify -format '%wx%h' "$file"))"
}

python3 "$wineprefix" version "$prefix" "Service Pack 2" 5.0 2195
shot "OS Version" docs/box-os-version.png

python3 "$wineprefix" version "$prefix" "Service Pack 1" 5.0 2195
shot "Error" docs/box-error.png
