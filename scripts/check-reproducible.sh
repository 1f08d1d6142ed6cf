#!/usr/bin/env bash
# Checks that the current commit builds to the same bytes wherever it is built: Quorvel.dll, the
# zip and the plugin-list entry are compared byte for byte. Only the DLL and the package are
# built (no tests, no benchmarks). Uncommitted changes are not part of the commit and so are not
# checked. Prints the SHA-256 of both builds; fails when they differ.
#
#   scripts/check-reproducible.sh                 two builds in fresh clones at different paths
#   scripts/check-reproducible.sh --against DIST  one build in a fresh clone, compared with the
#                                                 dist/ folder that a build of this very commit
#                                                 in the working tree has just written
#
# scripts/test.sh uses --against when the working tree holds exactly the commit (its own build
# of it has just written dist/), and two fresh builds when it does not or QUORVEL_FULL_REPRO=1.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${QUORVEL_JOBS:-$(nproc)}"
against=""
if [ "${1:-}" = "--against" ]; then
  against="$(cd "${2:?--against needs the dist folder}" && pwd)"
fi
commit="$(git rev-parse HEAD)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

build_in() {
  local folder="$1"
  git clone --quiet --no-local "$root" "$folder"
  git -C "$folder" checkout --quiet --detach "$commit"
  # The TinyXML-2 source that scripts/setup-debian.sh fetches, copied rather than fetched again.
  mkdir -p "$folder/.deps"
  cp -R "$root/.deps/tinyxml2" "$folder/.deps/tinyxml2"
  (cd "$folder" &&
   cmake --preset windows -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCHMARKS=OFF >/dev/null &&
   cmake --build --preset windows -j "$jobs" --target package >"$folder.log" 2>&1) ||
    { cat "$folder.log" >&2; return 1; }
}

# Different lengths too, so that a path written anywhere moves the bytes after it.
build_in "$scratch/first"
first_dist="$scratch/first/dist"
if [ -n "$against" ]; then
  second_dist="$against"
  echo "Comparing a fresh build with $against"
else
  build_in "$scratch/second-checkout"
  second_dist="$scratch/second-checkout/dist"
fi

status=0
for file in Quorvel.dll "$(cd "$first_dist" && ls Quorvel-*-x64.zip)" plugin-list-entry.json; do
  a="$first_dist/$file"
  b="$second_dist/$file"
  if [ ! -f "$b" ]; then
    echo "MISSING   $b"
    status=1
    continue
  fi
  hash_a="$(sha256sum "$a" | cut -d' ' -f1)"
  hash_b="$(sha256sum "$b" | cut -d' ' -f1)"
  if [ "$hash_a" = "$hash_b" ]; then
    echo "same      $hash_a  $file"
  else
    echo "DIFFERENT $hash_a / $hash_b  $file"
    cmp -l "$a" "$b" | head -5 || true
    status=1
  fi
done
# Neither build may carry a folder of the machine that built it.
for dll in "$first_dist/Quorvel.dll" "$second_dist/Quorvel.dll"; do
  [ -f "$dll" ] || continue
  if strings -a "$dll" | grep -F -e "$scratch" -e "$root"; then
    echo "$dll names a build folder" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "Reproducible: commit $commit"
exit "$status"
