#!/usr/bin/env bash
# Runs every fuzzer over its seed corpus and kept regressions (fuzz/corpus/NAME).
#
#   scripts/fuzz.sh            a short run: the corpus plus 2000 new inputs each (the test
#                              command runs this)
#   scripts/fuzz.sh SECONDS    a longer run of SECONDS each, growing a working corpus in
#                              build/fuzz-corpus/NAME
#
# An input that fails is written to build/fuzz-findings/NAME-...; once mended, copy it into
# fuzz/corpus/NAME/ so that every later run tries it again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
fuzzers=(dib icon dialog profile script rc overlay jpeg png webp exif)
build=$("$root/scripts/configure_sanitized.sh")
cmake --build "$build" --parallel "$(nproc)" --target "${fuzzers[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
findings="$root/build/fuzz-findings"
mkdir -p "$findings"
for name in "${fuzzers[@]}"; do
  if [ $# -ge 1 ]; then
    work="$root/build/fuzz-corpus/$name"
    mkdir -p "$work"
    limit=(-max_total_time="$1")
  else
    work=$(mktemp -d)
    limit=(-runs=2000)
  fi
  echo "fuzz: $name" >&2
  "$build/fuzz/fuzz_$name" "${limit[@]}" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" "$work" "$root/fuzz/corpus/$name" \
    2>&1 | grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)|ERROR|SUMMARY|Test unit written|^==' >&2
  status=${PIPESTATUS[0]}
  [ $# -ge 1 ] || rm -rf "$work"
  [ "$status" -eq 0 ] || { echo "fuzz: $name failed; the input is in $findings" >&2; exit 1; }
done
