#!/usr/bin/env bash
# Runs the Windows tests (the stand-in cases, the soak test, the real-editor scenarios and the
# release checks) in parallel shards under Wine. Each shard has a virtual display of its own
# (Xvfb) and a Wine prefix of its own (so a Wine server of its own), and runs one case at a time,
# so no two running cases share a pointer, a keyboard focus, a foreground window or a file of
# the prefix. Each case takes a free shard itself (scripts/wine-run.sh, a lock per shard); every
# case still is a CTest test of its own, with its name, its result and, on failure, its output.
#
#   scripts/windows-tests.sh [ctest arguments...]
#
# QUORVEL_JOBS sets the number of shards (default: the number of processors); QUORVEL_WINEDEBUG
# Wine's debug channels (default: none), e.g. "+ole" to see a drag and drop's calls. The build must
# exist (build/windows). Leaves the case log in build/wine/cases.log; the prefixes are removed
# at the end unless QUORVEL_KEEP_SHARDS=1.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
shards="${QUORVEL_JOBS:-$(nproc)}"
[ "$shards" -ge 1 ] || shards=1
build="$root/build/windows"
work="$root/build/wine"
wine="${QUORVEL_WINE:-/usr/lib/wine/wine64}"
wineserver="${QUORVEL_WINESERVER:-$(dirname "$wine")/wineserver64}"
holder="$build/tests/shards/quorvel_hold_desktop.exe"
export WINEDEBUG="${QUORVEL_WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64

for server in "$work"/shard*/; do
  [ -d "$server" ] && WINEPREFIX="${server%/}" "$wineserver" -k >/dev/null 2>&1 || true
done
rm -rf "$work"
mkdir -p "$work"

display_pids=()
stop_shards() {
  local stopping=()
  for ((i = 1; i <= shards; i++)); do
    [ -d "$work/shard$i" ] || continue
    WINEPREFIX="$work/shard$i" "$wineserver" -k >/dev/null 2>&1 &
    stopping+=($!)
  done
  for pid in "${stopping[@]}"; do wait "$pid" || true; done
  for pid in "${display_pids[@]}"; do kill "$pid" >/dev/null 2>&1 || true; done
  if [ "${QUORVEL_KEEP_SHARDS:-0}" != 1 ]; then
    rm -rf "$work"/base "$work"/shard*/
  fi
}
trap stop_shards EXIT

# Xvfb picks a free display number itself and writes it once it accepts connections, so two
# runs on one machine never take the same display.
for ((i = 1; i <= shards; i++)); do
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display$i" >/dev/null 2>&1 &
  display_pids+=($!)
done
for ((i = 1; i <= shards; i++)); do
  for _ in $(seq 100); do [ -s "$work/display$i" ] && break; sleep 0.1; done
  [ -s "$work/display$i" ] || { echo "windows-tests: display $i did not start" >&2; exit 1; }
done

# One prefix is made for the run (about 15 s) and copied for each shard.
start=$(date +%s)
DISPLAY=":$(cat "$work/display1")" WINEPREFIX="$work/base" "$wine" wineboot --init >/dev/null 2>&1
WINEPREFIX="$work/base" "$wineserver" -w
echo "windows-tests: Wine prefix made in $(( $(date +%s) - start )) s"

start_shard() {
  local i="$1" prefix="$work/shard$1" display=":$(cat "$work/display$1")"
  cp -a "$work/base" "$prefix"
  printf 'DISPLAY=%s\nWINEPREFIX=%s\n' "$display" "$prefix" > "$work/shard$i.env"
  # A Wine server that stays up between the cases, and a program that keeps the shard's desktop
  # open: otherwise each case starts both anew and waits a second for the desktop to go.
  WINEPREFIX="$prefix" "$wineserver" -p
  # Its desktop is up before any case or listing runs: one that started the desktop itself would
  # leave the desktop holding its output, and CTest would wait for that to end.
  local ready="$work/shard$i.ready"
  DISPLAY="$display" WINEPREFIX="$prefix" "$wine" "$holder" "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1 &
  for _ in $(seq 300); do [ -e "$ready" ] && return 0; sleep 0.1; done
  echo "windows-tests: the desktop of shard $i did not start" >&2
  return 1
}
setup_pids=()
for ((i = 1; i <= shards; i++)); do
  start_shard "$i" &
  setup_pids+=($!)
done
for pid in "${setup_pids[@]}"; do wait "$pid"; done

echo "windows-tests: $shards shards on displays $(cat "$work"/display* | sed 's/^/:/' | tr '\n' ' ')"

# The cases are listed (through Wine) and run each on a shard free at that moment, which
# scripts/wine-run.sh takes; one job more than shards lets a case that needs no Wine run beside.
status=0
QUORVEL_SHARD_DIR="$work" ctest --preset windows -j "$((shards + 1))" "$@" || status=$?

if [ "$status" -ne 0 ] && [ -f "$build/Testing/Temporary/LastTestsFailed.log" ]; then
  echo "windows-tests: failed cases and their shards:"
  while IFS=: read -r _ name; do
    case_name="${name%% *}"
    case_name="${case_name#real_editor.}"
    where="$(awk -v name="$case_name" '$3 == name { shard = $1 " on display " $2 } END { print shard }' \
               "$work/cases.log" 2>/dev/null || true)"
    echo "  ${name%% *}: ${where:-not run under Wine}"
  done < "$build/Testing/Temporary/LastTestsFailed.log"
fi
exit "$status"
