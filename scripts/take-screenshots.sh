#!/usr/bin/env bash
# Takes the pictures of the README and the user guide in the real editor (../shared/notepad++, or
# QUORVEL_EDITOR_DIR) under Xvfb and Wine and writes them into docs/. Needs a windows build
# (scripts/build.sh). The pictures are committed; run this again after a change that shows in the
# panel or a dialog, and look at each one.
#
#   scripts/take-screenshots.sh [picture.png ...]
#
# Without names it takes every picture; with names only those (panel-144dpi.png, say). Each
# picture is one start of a private copy of the editor with the plugin installed:
# build/windows/tests/editor/quorvel_editor_pictures.exe sets up the scene with real input and
# prints the rectangle to crop to; this script photographs the screen and tells the program to
# end. The Wine prefixes are kept in build/wine-pictures (one at 96 DPI, one at 144 DPI), so that
# a second run starts quickly.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
program=build/windows/tests/editor/quorvel_editor_pictures.exe
[ -f "$program" ] || { echo "no $program: run scripts/build.sh first" >&2; exit 1; }

wine="${QUORVEL_WINE:-/usr/lib/wine/wine64}"
wineserver="${QUORVEL_WINESERVER:-$(dirname "$wine")/wineserver64}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
prefixes="$root/build/wine-pictures"
mkdir -p "$prefixes"
work="$(mktemp -d)"
display_pid=""
cleanup() {
  for prefix in "$prefixes"/dpi*; do
    [ -d "$prefix" ] && WINEPREFIX="$prefix" "$wineserver" -k >/dev/null 2>&1 || true
  done
  [ -z "$display_pid" ] || kill "$display_pid" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of the caller's own (DISPLAY set) is used as it is; otherwise one of our own.
if [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  display_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "take-screenshots: the display did not start" >&2; exit 1; }
  export DISPLAY=":$(cat "$work/display")"
fi

# The prefix of a display scale: made once, its LogPixels set as the Display settings set it.
prefix_for() {
  local dpi="$1" prefix="$prefixes/dpi$1"
  if [ ! -f "$prefix/.made" ]; then
    rm -rf "$prefix"
    WINEPREFIX="$prefix" "$wine" wineboot --init >/dev/null 2>&1
    WINEPREFIX="$prefix" "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
      /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    WINEPREFIX="$prefix" "$wineserver" -w
    touch "$prefix/.made"
  fi
  echo "$prefix"
}

wanted=("$@")
taken=0
# shot <picture> <dpi> <arguments of the pictures program...>
shot() {
  local picture="$1" dpi="$2"
  shift 2
  if [ "${#wanted[@]}" -gt 0 ] && [[ " ${wanted[*]} " != *" $picture "* ]]; then return 0; fi
  local prefix
  prefix="$(prefix_for "$dpi")"
  rm -f "$work/done" "$work/out"
  WINEPREFIX="$prefix" "$wine" "$program" --done "$work/done" "$@" >"$work/out" 2>"$work/err" &
  local pid=$! crop=""
  for _ in $(seq 1 600); do
    crop="$(grep '^crop ' "$work/out" | tail -1 | cut -d' ' -f2- | tr -d '\r' || true)"
    [ -n "$crop" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if [ -z "$crop" ]; then
    echo "$picture: the scene did not come up" >&2
    cat "$work/err" >&2
    touch "$work/done"
    wait "$pid" || true
    return 1
  fi
  sleep 1  # let every window finish painting
  local x y width height
  read -r x y width height <<<"$crop"
  import -window root "$work/screen.png"
  touch "$work/done"
  convert "$work/screen.png" -crop "${width}x${height}+${x}+${y}" +repage -strip \
    -define png:compression-level=9 "docs/$picture"
  if ! wait "$pid"; then
    echo "$picture: the editor did not end properly" >&2
    cat "$work/err" >&2
    return 1
  fi
  taken=$((taken + 1))
  echo "docs/$picture: ${width}x${height} at $dpi DPI"
}

shot panel-light.png 96 --scene panel
shot panel-dark.png 96 --scene panel --dark
shot panel-folders.png 96 --scene folders
shot panel-find.png 96 --scene find
shot panel-find-dark.png 96 --scene find --dark
shot panel-menu.png 96 --scene menu
shot panel-drag.png 96 --scene drag
shot settings-light.png 96 --scene settings
shot settings-dark.png 96 --scene settings --dark
shot about-light.png 96 --scene about
shot about-dark.png 96 --scene about --dark
shot corruption-report.png 96 --scene report
shot corruption-report-turkish.png 96 --scene report --turkish
shot panel-144dpi.png 144 --scene panel

[ "$taken" -gt 0 ] || { echo "take-screenshots: no picture of that name" >&2; exit 1; }
