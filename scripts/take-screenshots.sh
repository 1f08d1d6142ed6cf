#!/usr/bin/env bash
# Takes the pictures of the README and the user guide from the stand-in editor under Xvfb and
# Wine and writes them into docs/. Needs a windows build (scripts/build.sh). The pictures are
# committed; run this again after a change that shows in the panel, and look at each one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
shots=build/windows/tests/windows/shots/quorvel_panel_shots.exe
[ -f "$shots" ] || { echo "no $shots: run scripts/build.sh first" >&2; exit 1; }

export WINEPREFIX="$root/build/wine-prefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
display_pid=""
# A display of the caller's own (DISPLAY set) is used as it is; otherwise the first free one.
[ -n "${DISPLAY:-}" ] && display_pid=none
[ -n "$display_pid" ] || for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    display_pid=$!
    export DISPLAY=":$n"
    break
  fi
done
[ -n "$display_pid" ] || { echo "no free display" >&2; exit 1; }
work="$(mktemp -d)"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ "$display_pid" = none ] || kill "$display_pid" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1

# shot <picture> <rectangle to crop: window|panel|dialog> <arguments of the shots program...>
shot() {
  local picture="$1" what="$2"
  shift 2
  scripts/wine-run.sh "$shots" --seconds 12 "$@" >"$work/out" 2>"$work/err" &
  local program=$!
  local rect=""
  for _ in $(seq 1 100); do
    rect="$(grep "^$what " "$work/out" | tail -1 | cut -d' ' -f2- | tr -d '\r' || true)"
    [ -n "$rect" ] && break
    sleep 0.2
  done
  if [ -z "$rect" ]; then
    echo "$picture: the program never showed its $what" >&2
    cat "$work/err" >&2
    kill "$program" 2>/dev/null || true
    return 1
  fi
  sleep 2  # let the window paint
  read -r x y width height <<<"$rect"
  # The sample tree fills the top of a tall panel; the empty rest says nothing.
  [ "$what" = panel ] && [ "$height" -gt 280 ] && height=280
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "${width}x${height}+${x}+${y}" +repage -strip "docs/$picture"
  wait "$program" || true
  echo "docs/$picture: $what ${width}x${height}"
}

shot panel-light.png panel
shot panel-dark.png panel --dark
shot panel-folders.png panel --scene folders
shot corruption-report.png dialog --scene report
shot corruption-report-turkish.png dialog --scene report --turkish
shot panel-menu.png window --menu file
shot panel-drag.png panel --drag
shot panel-find.png panel --find "panel"
shot panel-find-dark.png panel --find "panel" --dark
shot settings-light.png dialog --scene settings
shot settings-dark.png dialog --scene settings --dark
shot about-light.png dialog --scene about
shot about-dark.png dialog --scene about --dark
