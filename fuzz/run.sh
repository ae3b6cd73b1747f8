#!/bin/bash
# Runs each fuzz target for a bounded time on its committed seeds and on the
# corpus it has grown in the build folder, then prints one line of figures
# per target. A crash, a leak, a hang or a failed check fails the target,
# with the failing input saved in the build folder; the other targets still
# run, and the status is 1 when any failed.
#     fuzz/run.sh <fuzz build folder> <seconds per target> [target...]
set -euo pipefail
build=$(cd "${1:?usage: $0 <fuzz build folder> <seconds> [target...]}" && pwd)
seconds=${2:?usage: $0 <fuzz build folder> <seconds> [target...]}
shift 2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(index register help program index_reader register_reader help_reader ofx csv readers_diff reports)

summary=()
failed=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  log="$build/fuzz_$target.log"
  mkdir -p "$corpus"
  rm -f "$log.fatal"
  # Absolute paths: the targets work inside a folder of their own.
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
       -print_final_stats=1 -artifact_prefix="$build/crash-$target-" \
       "$corpus" "$source_dir/fuzz/seeds/${target%_reader}" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "fuzz_$target FAILED (log: $log)" >&2
    failed=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cover=$(grep -Eo 'cov: [0-9]+' "$log" | tail -n 1)
  fatal=$(grep -c '^fatal end seen' "$log" || true)
  summary+=("fuzz_$target: $runs executions in ${seconds}s, $cover, corpus $(ls "$corpus" | wc -l) inputs, $fatal kinds of fatal end")
  grep '^fatal end seen' "$log" | sed 's/^fatal end seen: /    /' >"$log.fatal" || true
done
for line in "${summary[@]}"; do echo "$line"; done
for target in "${targets[@]}"; do
  if [ -s "$build/fuzz_$target.log.fatal" ]; then
    echo "fuzz_$target fatal ends:"
    cat "$build/fuzz_$target.log.fatal"
  fi
done
exit "$failed"
