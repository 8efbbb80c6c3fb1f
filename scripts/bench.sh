#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them once on every CPU path the processor has
# (WIN16_CPU avx512, avx2, scalar), then prints one table: for each case and path the median
# time over the repetitions, the median of a plain memcpy of the bytes the case writes, and
# the ratio of the two. Arguments go to the benchmark program (for example
# --benchmark_filter=tick); BENCH_REPETITIONS sets the repetitions (default 5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRINDLEMARK_TESTS=OFF -DBRINDLEMARK_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target brindlemark_bench >/dev/null

paths=()
for path in avx512 avx2 scalar; do
  results="$build/bench-$path.csv"
  if WIN16_CPU=$path "$build/bench/brindlemark_bench" \
    --benchmark_repetitions="${BENCH_REPETITIONS:-5}" --benchmark_report_aggregates_only=true \
    --benchmark_out="$results" --benchmark_out_format=csv "$@" >"$build/bench-$path.txt" 2>&1; then
    paths+=("$path")
  else
    echo "$path: $(tail -n1 "$build/bench-$path.txt")" >&2
  fi
done

# The median of the repetitions of every case; "<case>/memcpy" is the reference of "<case>".
for path in "${paths[@]}"; do
  awk -F, -v path="$path" '
    $1 ~ /_median"$/ {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
      print path "," name "," $3 "," $5
    }' "$build/bench-$path.csv"
done | awk -F, '
  {
    key = $1 SUBSEP $2; time[key] = $3; unit[key] = $4
    if ($2 !~ /\/memcpy$/ && !(($2) in seen)) { seen[$2] = 1; order[++count] = $2 }
    if (!($1 in pathSeen)) { pathSeen[$1] = 1; paths[++pathCount] = $1 }
  }
  END {
    printf "%-26s %-7s %12s %12s %8s\n", "case", "path", "time", "memcpy", "ratio"
    for (i = 1; i <= count; ++i) {
      for (p = 1; p <= pathCount; ++p) {
        key = paths[p] SUBSEP order[i]; reference = paths[p] SUBSEP order[i] "/memcpy"
        if (!(key in time)) continue
        printf "%-26s %-7s %9.1f %-2s %9.1f %-2s %7.2fx\n", order[i], paths[p], time[key],
               unit[key], time[reference], unit[reference], time[key] / time[reference]
      }
    }
  }'
