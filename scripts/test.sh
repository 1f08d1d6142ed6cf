#!/usr/bin/env bash
# Runs every test: the native tests of the portable core (plain and under AddressSanitizer and
# UBSan), a short run of every fuzz target, and the Windows tests, which load the real
# Quorvel.dll into the editor stand-in under Wine with a virtual display; then the
# reproducibility check (the committed state built twice in fresh clones). Installs what the
# machine lacks and builds what is missing first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/setup-debian.sh
jobs="${QUORVEL_JOBS:-$(nproc)}"

for preset in native native-asan windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

status=0
ctest --preset native || status=1
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset native-asan || status=1

# Every fuzz target briefly, on the committed corpus and what earlier runs found; a crash or a
# broken invariant fails the run.
scripts/fuzz.sh "${QUORVEL_FUZZ_SECONDS:-20}" || status=1

# One virtual display and one Wine server for the whole Windows run.
export WINEPREFIX="$root/build/wine-prefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
display_pid=""
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      display_pid=$!
      export DISPLAY=":$n"
      break
    fi
  done
  sleep 1
fi
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$display_pid" ] && kill "$display_pid" >/dev/null 2>&1 || true
}
trap cleanup EXIT
ctest --preset windows || status=1
scripts/check-reproducible.sh || status=1
exit "$status"
