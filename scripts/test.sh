#!/usr/bin/env bash
# Runs every test: the native tests of the portable core (plain and under AddressSanitizer and
# UBSan), a short run of every fuzz target, and the Windows tests, which load the real
# Quorvel.dll into the editor stand-in and into the real editor under Wine, in parallel shards
# with a virtual display each; then the reproducibility check. Installs what the machine lacks
# and builds what is missing first.
#
# QUORVEL_JOBS sets the build jobs and the number of Windows shards (default: the number of
# processors); QUORVEL_FUZZ_SECONDS the time of each fuzz target (default 20);
# QUORVEL_FULL_REPRO=1 builds the commit twice in fresh clones for the reproducibility check
# instead of comparing one fresh build with the one this run has just made.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/setup-debian.sh
jobs="${QUORVEL_JOBS:-$(nproc)}"
export QUORVEL_JOBS="$jobs"

for preset in native native-asan fuzz windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

# The native tests, the sanitizer run and the fuzz run take little of the machine beside the
# Windows shards, which mostly wait for Wine: they run at the same time, and their output is
# printed after the Windows tests' as one block each.
logs="$root/build/test-logs"
rm -rf "$logs"
mkdir -p "$logs"
run_logged() {
  local name="$1"
  shift
  if "$@" >"$logs/$name.log" 2>&1; then echo 0 >"$logs/$name.status"; else echo 1 >"$logs/$name.status"; fi
}
(
  run_logged native ctest --preset native -j "$jobs"
  run_logged native-asan env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --preset native-asan -j "$jobs"
) &
native_pid=$!
# Every fuzz target briefly, on the committed corpus and what earlier runs found; a crash or a
# broken invariant fails the run.
run_logged fuzz scripts/fuzz.sh "${QUORVEL_FUZZ_SECONDS:-20}" &
fuzz_pid=$!

status=0
scripts/windows-tests.sh || status=1
wait "$native_pid" "$fuzz_pid" || true
for name in native native-asan fuzz; do
  echo
  echo "==== $name ===="
  cat "$logs/$name.log"
  [ "$(cat "$logs/$name.status" 2>/dev/null)" = 0 ] || { echo "==== $name FAILED ===="; status=1; }
done

echo
echo "==== reproducibility ===="
if [ "${QUORVEL_FULL_REPRO:-0}" != 1 ] && [ -z "$(git status --porcelain)" ]; then
  scripts/check-reproducible.sh --against "$root/dist" || status=1
else
  scripts/check-reproducible.sh || status=1
fi
exit "$status"
