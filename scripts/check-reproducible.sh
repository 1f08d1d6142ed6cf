#!/usr/bin/env bash
# Builds the current commit twice, in two fresh clones at different paths, and compares
# Quorvel.dll, the zip and the plugin-list entry byte for byte. Only the DLL and the package are
# built (no tests, no benchmarks). Uncommitted changes are not part of the commit and so are not
# checked. Prints the SHA-256 of both builds; fails when they differ.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${QUORVEL_JOBS:-$(nproc)}"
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
build_in "$scratch/second-checkout"

status=0
for file in Quorvel.dll "$(cd "$scratch/first/dist" && ls Quorvel-*-x64.zip)" plugin-list-entry.json; do
  a="$scratch/first/dist/$file"
  b="$scratch/second-checkout/dist/$file"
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
for folder in "$scratch/first" "$scratch/second-checkout"; do
  if strings -a "$folder/dist/Quorvel.dll" | grep -F -e "$folder" -e "$scratch" -e "$root"; then
    echo "Quorvel.dll names a build folder" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "Reproducible: commit $commit"
exit "$status"
