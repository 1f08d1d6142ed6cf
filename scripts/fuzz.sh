#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds (default 20) on the committed corpus
# plus what earlier runs found (build/fuzz/corpus), a few targets at once. A crash or a broken
# invariant fails the run; the input is left in build/fuzz/findings/<target>/ and belongs, once
# mended, in tests/fuzz/regressions/<target>/. QUORVEL_FUZZ_PARALLEL sets how many run at once.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-20}"
jobs="${QUORVEL_JOBS:-$(nproc)}"
parallel="${QUORVEL_FUZZ_PARALLEL:-$(( jobs < 6 ? jobs : 6 ))}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

out="$root/build/fuzz"
targets=()
for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done

run_target() {
  local name="$1"
  local corpus="$out/corpus/$name" findings="$out/findings/$name"
  mkdir -p "$corpus" "$findings"
  local seeds=("$root/tests/fuzz/corpus/$name")
  [ -d "$root/tests/fuzz/regressions/$name" ] && seeds+=("$root/tests/fuzz/regressions/$name")
  if "$out/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=32768 -print_final_stats=1 -artifact_prefix="$findings/" \
       "$corpus" "${seeds[@]}" >"$out/fuzz_$name.log" 2>&1; then
    local stats
    stats="$(grep -E '^#[0-9]+.*(DONE|cov:)' "$out/fuzz_$name.log" | tail -n 1 || true)"
    echo "fuzz $name: ok  $stats"
  else
    echo "fuzz $name: FAILED (log: $out/fuzz_$name.log, input in $findings/)"
    grep -E 'ERROR|invariant broken|runtime error|SUMMARY' "$out/fuzz_$name.log" | head -n 5 || true
    return 1
  fi
}

status=0
pids=()
names=()
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_target "$name" > "$out/fuzz_$name.result" 2>&1 &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "$out/fuzz_${names[$i]}.result"
done
exit "$status"
