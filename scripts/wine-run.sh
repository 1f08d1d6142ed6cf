#!/usr/bin/env bash
# Runs a Windows program under Wine with a prefix inside the build tree. ctest uses it as the
# cross-compiling emulator. Run by scripts/windows-tests.sh, a case takes a shard no other case
# holds, its display and its prefix, for as long as it runs; otherwise DISPLAY and WINEPREFIX are
# used as they are, and without a DISPLAY it starts its own Xvfb.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
held=false
if [ -n "${QUORVEL_SHARD_DIR:-}" ]; then
  # The first shard whose lock is free; the lock (descriptor 9) is held until this script ends.
  # Wine and what it starts get the descriptor closed, so a program a case leaves running (a
  # service Wine started on demand) never keeps a shard from the next case.
  shard=""
  while [ -z "$shard" ]; do
    for env_file in "$QUORVEL_SHARD_DIR"/shard*.env; do
      name="$(basename "$env_file" .env)"
      exec 9>"$QUORVEL_SHARD_DIR/$name.lock"
      if flock -n 9; then
        shard="$name"
        break
      fi
      exec 9>&-
    done
    [ -n "$shard" ] || sleep 0.1
  done
  held=true
  set -a
  # shellcheck disable=SC1090
  . "$QUORVEL_SHARD_DIR/$shard.env"
  set +a
  case_name=""
  for arg in "$@"; do
    case "$arg" in --gtest_filter=*) case_name="${arg#--gtest_filter=}" ;; esac
  done
  # In the case's own output, and in the run's log for the summary of failures.
  echo "wine-run: $shard, display $DISPLAY" >&2
  echo "$shard $DISPLAY $case_name" >> "$QUORVEL_SHARD_DIR/cases.log"
fi
export WINEPREFIX="${WINEPREFIX:-$here/../build/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win64
wine="${QUORVEL_WINE:-/usr/lib/wine/wine64}"
if "$held"; then
  status=0
  "$wine" "$@" 9>&- || status=$?
  exit "$status"
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$wine" "$@"
fi
exec "$wine" "$@"
