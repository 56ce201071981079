#!/usr/bin/env bash
# Fuzzes at random for as long as asked: several instances of each target,
# each from its own seed and a copy of the target's corpus. What an instance
# finds lands in fuzz/found/<target>/ (add it to fuzz/corpus/<target>/ with
# its mend); the runs each instance made are printed at the end.
#   fuzz.sh [MINUTES=30] [INSTANCES=4] [TARGET...]   (targets: blockfile salvage htmltag)
# FUZZ_BUILD names the build folder (build/fuzz), so that a long run keeps
# its programs while the tree is rebuilt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
minutes=${1:-30}
instances=${2:-4}
shift $(( $# > 2 ? 2 : $# ))

scripts/deps.sh
build=${FUZZ_BUILD:-build/fuzz}
scripts/build-fuzzers.sh "$build"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/fuzz/fuzz_*; do
    [ -f "$f" ] && [ -x "$f" ] && targets+=("$(basename "$f")")
  done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  found="$root/fuzz/found/$name"
  mkdir -p "$found"
  for i in $(seq "$instances"); do
    dir="$work/$name-$i"
    mkdir -p "$dir/corpus"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name"/. "$dir/corpus"/
    seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
    echo "$name #$i: seed $seed"
    "$build/fuzz/fuzz_$name" -seed="$seed" -max_total_time=$(( minutes * 60 )) -max_len=4096 -timeout=60 \
      -print_final_stats=1 -artifact_prefix="$found/" "$dir/corpus" >"$dir/log" 2>&1 &
    pids+=($!)
  done
done

failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
for log in "$work"/*/log; do
  instance=$(basename "$(dirname "$log")")
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  if grep -q 'SUMMARY\|ERROR: libFuzzer' "$log"; then
    echo "$instance: FOUND after ${runs:-?} runs: $(grep -o 'Test unit written to .*' "$log" | head -1)"
  else
    echo "$instance: ${runs:-?} runs, nothing found"
  fi
done
exit "$failed"
