#!/usr/bin/env bash
# Runs the reader's fuzz target for FUZZ_SECONDS seconds (default 30) in the build folder given
# (default build-fuzz, configured with -DVORN_FUZZ=ON and clang). The seed corpus is written by
# reader_fuzz_seeds at each run, plus the real samples when ../shared/samples is present; new
# inputs the fuzzer finds stay in DIR/fuzz-work/corpus for the next run, crashes go to
# DIR/fuzz-work/artifacts.
set -euo pipefail
dir=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
top=$(cd "$(dirname "$0")/.." && pwd)
cmake --build "$dir" --target reader_fuzz reader_fuzz_seeds >/dev/null
work="$dir/fuzz-work"
rm -rf "$work/seeds"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
"$dir/fuzz/reader_fuzz_seeds" "$work/seeds"
samples=${VORN_SAMPLES_DIR:-$top/../shared/samples}
if [ -d "$samples" ]; then
  find "$samples" -maxdepth 1 -name '*.indd' -exec cp {} "$work/seeds/" \;
fi
echo "fuzz: reader_fuzz for ${seconds}s ($(ls "$work/seeds" | wc -l) seeds)"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "$dir/fuzz/reader_fuzz" -max_total_time="$seconds" -timeout=20 \
  -rss_limit_mb=2560 -max_len=2000000 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
  "$work/corpus" "$work/seeds" 2>"$work/last-run.log" || {
  tail -60 "$work/last-run.log" >&2
  echo "fuzz: reader_fuzz failed; the input is in $work/artifacts" >&2
  exit 1
}
grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/last-run.log" || true
