#!/usr/bin/env bash
# Builds the benchmarks in Release and prints a table: each case's time beside the time of a
# plain memcpy of the bytes it writes, and the ratio of the two. Arguments go to the benchmark
# program (for example --benchmark_filter=tick).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRINDLEMARK_TESTS=OFF -DBRINDLEMARK_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target brindlemark_bench >/dev/null

results="$build/bench-results.csv"
"$build/bench/brindlemark_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_out="$results" \
  --benchmark_out_format=csv "$@" >"$build/bench-console.txt" 2>&1

# The median of the repetitions of every case; "<case>/memcpy" is the reference of "<case>".
awk -F, '
  $1 ~ /_median"$/ {
    name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
    time[name] = $3; unit[name] = $5
    if (name !~ /\/memcpy$/) order[++count] = name
  }
  END {
    printf "%-24s %14s %14s %7s\n", "case", "time", "memcpy", "ratio"
    for (i = 1; i <= count; ++i) {
      name = order[i]; reference = name "/memcpy"
      printf "%-24s %11.1f %-2s %11.1f %-2s %6.2fx\n", name, time[name], unit[name],
             time[reference], unit[reference], time[name] / time[reference]
    }
  }' "$results"
