#!/usr/bin/env bash
# Installs what a Debian 12 machine lacks for building and testing Quorvel, and fetches the
# TinyXML-2 source that the Windows build compiles. Safe to run again: it skips what is there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  cmake ninja-build g++ zip python3 python3-pefile
  # clang and, not pulled in without the recommended packages, its fuzzer and sanitizer runtime
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix
  nlohmann-json3-dev libtinyxml2-dev libfmt-dev googletest libgtest-dev libbenchmark-dev
  wine64 xvfb xauth imagemagick
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# TinyXML-2 source for the mingw build, from Debian's source package. A private apt state keeps
# the machine's own package lists untouched.
deps="$root/.deps"
if [ ! -f "$deps/tinyxml2/tinyxml2.cpp" ]; then
  apt_dir="$deps/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources" "$deps/src"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$apt_dir/sources/plain.list" || true
  fi
  apt_opts=(-o "Dir::State::Lists=$apt_dir/lists" -o Dir::Etc::SourceList=/dev/null
            -o "Dir::Etc::SourceParts=$apt_dir/sources" -o "Dir::Cache=$apt_dir/cache"
            -o Debug::NoLocking=1)
  apt-get "${apt_opts[@]}" update -qq
  (cd "$deps/src" && apt-get "${apt_opts[@]}" source --download-only tinyxml2)
  orig="$(ls "$deps"/src/tinyxml2_*.orig.tar.* | head -n 1)"
  mkdir -p "$deps/tinyxml2"
  tar -xf "$orig" -C "$deps/src"
  src_dir="$(find "$deps/src" -maxdepth 2 -name tinyxml2.cpp -printf '%h\n' | head -n 1)"
  cp "$src_dir/tinyxml2.cpp" "$src_dir/tinyxml2.h" "$deps/tinyxml2/"
  echo "TinyXML-2 source in $deps/tinyxml2"
fi
