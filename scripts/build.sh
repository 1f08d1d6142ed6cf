#!/usr/bin/env bash
# Builds the plugin package: dist/Quorvel.dll and dist/Quorvel-<version>-x64.zip. Also builds the
# native core with its tests and benchmarks. Installs what the machine lacks first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/setup-debian.sh
jobs="${QUORVEL_JOBS:-$(nproc)}"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
echo "Built: $(ls dist/Quorvel.dll dist/Quorvel-*-x64.zip | tr '\n' ' ')"
