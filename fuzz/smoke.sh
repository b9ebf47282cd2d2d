#!/usr/bin/env bash
# Runs fuzz targets for FUZZ_SECONDS seconds each (default 30) in the build folder given (default
# build-fuzz, configured with -DVORN_FUZZ=ON and clang): the targets named, or every target.
#   fuzz/smoke.sh [DIR] [TARGET...]      targets: reader_fuzz, conversion_fuzz, conversion_fuzz8
# The seed corpus is written by reader_fuzz_seeds at each run (fixture documents of every area, the
# scale families at a small size, and the real samples of $VORN_SAMPLES_DIR or ../shared/samples
# when present: copied, never committed). Each target keeps the inputs it finds in
# DIR/fuzz-work/TARGET/corpus for the next run, so that long runs build on each other; crashes, inputs over the memory limits
# (a blow-up counts like a crash) and inputs that take more than 5 s (every real sample converts
# in about a second in this build, after the first conversion's start-up) go to
# DIR/fuzz-work/TARGET/artifacts, and each becomes a regression test (a time-out whose input runs
# in time alone is put in DIR/fuzz-work/TARGET/busy instead, and the run goes on). One input's
# blow-up is caught by the per-allocation limit; the process limit leaves room for the corpus,
# which libFuzzer holds in memory and which grows past a gigabyte over long runs (inputs of
# several megabytes, like the real samples).
set -euo pipefail
dir=${1:-build-fuzz}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(reader_fuzz conversion_fuzz conversion_fuzz8)
seconds=${FUZZ_SECONDS:-30}
cmake --build "$dir" --target "${targets[@]}" reader_fuzz_seeds >/dev/null
work="$dir/fuzz-work"
rm -rf "$work/seeds"
mkdir -p "$work/seeds"
"$dir/fuzz/reader_fuzz_seeds" "$work/seeds"
limits=(-timeout=5 -rss_limit_mb=4096 -malloc_limit_mb=512)

# replays_in_time TARGET INPUT: whether the input, run alone, converts in under 5 s: it runs three
# times in a fresh process (the first run also pays the process's start-up, such as loading the
# system's fonts, as the fuzz run's first input does) and the fastest run counts. A time-out that
# only a busy machine made passes so. The leak check is off there: run on a file, libFuzzer counts
# in its time a second run of the input and the leak scan (some 3x the conversion for a large
# sample), which the fuzz loop's time-out does not.
replays_in_time() {
  local fastest
  fastest=$(ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}:detect_leaks=0 "$dir/fuzz/$1" -timeout=60 -rss_limit_mb=4096 \
    -malloc_limit_mb=512 "$2" "$2" "$2" 2>&1 | sed -n 's/^Executed .* in \([0-9]*\) ms$/\1/p' | sort -n | head -1)
  [ -n "$fastest" ] && [ "$fastest" -lt 5000 ]
}

for target in "${targets[@]}"; do
  out="$work/$target"
  mkdir -p "$out/corpus" "$out/artifacts"
  echo "fuzz: $target for ${seconds}s ($(ls "$work/seeds" | wc -l) seeds)"
  deadline=$((SECONDS + seconds))
  while left=$((deadline - SECONDS)); [ "$left" -gt 0 ]; do
    if ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "$dir/fuzz/$target" -max_total_time="$left" "${limits[@]}" \
      -max_len=4000000 -print_final_stats=1 -artifact_prefix="$out/artifacts/" "$out/corpus" "$work/seeds" \
      2>"$out/last-run.log"; then
      break
    fi
    # A time-out whose input converts in time when it runs alone: the machine was busy (other
    # builds and tests share it). The input is kept apart, and the run goes on for the time left.
    input=$(sed -n 's/.*Test unit written to \(.*timeout-[0-9a-f]*\)$/\1/p' "$out/last-run.log" | tail -1)
    if [ -n "$input" ] && grep -q "libFuzzer: timeout" "$out/last-run.log" && replays_in_time "$target" "$input"; then
      mkdir -p "$out/busy"
      # The same bytes in the seeds or the corpus (a real sample, whose first conversion in a
      # process is the slowest) would time out again at each restart: they wait in busy too.
      for same in "$work/seeds"/* "$out/corpus"/*; do
        if [ -f "$same" ] && cmp -s "$same" "$input"; then mv "$same" "$out/busy/"; fi
      done
      mv "$input" "$out/busy/"
      echo "fuzz: $target: an input ran over 5 s, but alone it converts in time (the machine was busy);" \
        "kept in $out/busy"
      continue
    fi
    tail -60 "$out/last-run.log" >&2
    echo "fuzz: $target failed; the input is in $out/artifacts" >&2
    exit 1
  done
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$out/last-run.log" || true
done
