#!/usr/bin/env bash
# Runs a Windows program under Wine with a prefix inside the build tree. ctest uses it as the
# cross-compiling emulator. Run by scripts/windows-tests.sh, a case takes the display and the
# prefix of the shard CTest gave it; otherwise DISPLAY and WINEPREFIX are used as they are, and
# without a DISPLAY it starts its own Xvfb.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -n "${QUORVEL_SHARD_DIR:-}" ] && [ -n "${CTEST_RESOURCE_GROUP_0_DISPLAY:-}" ]; then
  # CTest names the resource as "id:shard3,slots:1".
  shard="${CTEST_RESOURCE_GROUP_0_DISPLAY#id:}"
  shard="${shard%%,*}"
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
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$wine" "$@"
fi
exec "$wine" "$@"
