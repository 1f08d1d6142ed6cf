#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds (default 20) on the committed corpus
# plus what earlier runs found (build/fuzz/corpus), a few targets at once. A crash or a broken
# invariant fails the run; the input is left in build/fuzz/findings/<target>/ and belongs, once
# mended, in tests/fuzz/regressions/<target>/. QUORVEL_FUZZ_PARALLEL sets how many run at once.
#
# Each target's time goes to two passes over the same corpus: the first with libFuzzer's length
# control, which grows inputs slowly from the seeds, the second without it, so that inputs as
# long as the target's real ones (a storage file of thousands of entries) are tried as well.
# Every pass first runs the whole corpus again, which libFuzzer does not count; the second pass
# gets what the first left of the target's time, so that a run takes as long as with one pass.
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

# The longest input of each target: what its real inputs reach. Files the plugin reads get a
# megabyte (a tree or a session of thousands of documents); the inputs made of steps or names
# get what their longest meaningful input needs.
max_len_of() {
  case "$1" in
    storage|config|places|report|session|merge|open_merge|reopen|workspace) echo 1048576 ;;
    language) echo 524288 ;;
    integrity) echo 65536 ;;
    tree_edits) echo 16384 ;;
    name_order) echo 4096 ;;
    *) echo 1048576 ;;
  esac
}

run_target() {
  local name="$1"
  local corpus="$out/corpus/$name" findings="$out/findings/$name"
  mkdir -p "$corpus" "$findings"
  local seeds=("$root/tests/fuzz/corpus/$name")
  [ -d "$root/tests/fuzz/regressions/$name" ] && seeds+=("$root/tests/fuzz/regressions/$name")
  local log="$out/fuzz_$name.log"
  : >"$log"
  local start="$SECONDS" pass time options
  for pass in 1 2; do
    if [ "$pass" = 1 ]; then
      time=$(( (seconds + 1) / 2 ))
      options=()
    else
      time=$(( seconds - (SECONDS - start) ))
      (( time >= 1 )) || time=1
      options=(-len_control=0)
    fi
    echo "== pass $pass: ${time}s ${options[*]:-}" >>"$log"
    if ! "$out/tests/fuzz/fuzz_$name" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
         -max_len="$(max_len_of "$name")" "${options[@]}" -print_final_stats=1 \
         -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" >>"$log" 2>&1; then
      echo "fuzz $name: FAILED in pass $pass (log: $log, input in $findings/)"
      grep -E 'ERROR|invariant broken|runtime error|SUMMARY' "$log" | head -n 5 || true
      return 1
    fi
  done
  local runs stats
  runs="$(awk '/stat::number_of_executed_units/ { total += $2 } END { print total + 0 }' "$log")"
  stats="$(grep -E '^#[0-9]+.*(DONE|cov:)' "$log" | tail -n 1 || true)"
  echo "fuzz $name: ok  $runs executions  $stats"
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
