#!/usr/bin/env bash
# The peak memory of `brindlemark-pictures make` on hostile photos: files of a few hundred bytes
# whose headers declare far more pixels than they hold.
#
#   jpeg   a progressive JPEG of 640 × 480 whose frame header says 20000 × 20000 (4:4:4)
#   png    eight PNGs cut after 138 bytes whose headers say 7000 × 7000
#   all    both together
#   whole  eight whole PNGs of 7000 × 7000 (one grey), photos within every bound, for scale
#
# Each set is made once with /usr/bin/time -v; the table gives the maximum resident set size,
# the exit status and the lines the program said.
#
# Usage: bench/pictures_hostile_memory.sh [BUILD]    (default build/bench; the tool is built there)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
"$root/scripts/bootstrap.sh"
if [ $# -eq 0 ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBRINDLEMARK_TESTS=OFF -DBRINDLEMARK_BENCH=OFF >/dev/null
  cmake --build "$build" --parallel "$(nproc)" --target brindlemark-pictures >/dev/null
fi
tool=$(realpath "$build/brindlemark-pictures")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes the big-endian 16-bit value $2 at byte offset $3 of file $1.
put16() {
  printf "$(printf '\\%03o\\%03o' $(($2 >> 8)) $(($2 & 255)))" |
    dd of="$1" bs=1 seek="$3" conv=notrunc status=none
}

mkdir -p "$work/jpeg" "$work/png" "$work/all" "$work/whole"
convert -size 640x480 plasma:fractal -sampling-factor 1x1 -interlace JPEG -quality 90 \
  "$work/jpeg/huge.jpg"
# The progressive frame header (FF C2): length (2), precision (1), height (2), width (2).
sof=$(LC_ALL=C grep -obUaP '\xff\xc2' "$work/jpeg/huge.jpg" | head -1 | cut -d: -f1)
put16 "$work/jpeg/huge.jpg" 20000 $((sof + 5))
put16 "$work/jpeg/huge.jpg" 20000 $((sof + 7))
convert -size 7000x7000 xc:gray "$work/full.png"
for i in 1 2 3 4 5 6 7 8; do
  head -c 138 "$work/full.png" >"$work/png/huge-$i.png"
  cp "$work/full.png" "$work/whole/huge-$i.png"
done
cp "$work/jpeg/"* "$work/png/"* "$work/all/"

printf '%-6s %14s %7s  %s\n' set peak-rss-MB status said
for set in jpeg png all whole; do
  status=0
  WIN16_RESOURCES="$work/out-$set" /usr/bin/time -v -o "$work/time-$set" \
    "$tool" make "$work/$set" >"$work/out" 2>"$work/err" || status=$?
  peak=$(awk -F: '/Maximum resident set size/ {print int($2 / 1024)}' "$work/time-$set")
  said=$(sed -e 's/^brindlemark-pictures: //' -e "s|$work/$set/||" -e 's/huge-[0-9]/huge-N/' \
    "$work/err" | sort | uniq -c | sed 's/^ *\([0-9]*\) /\1x /' | paste -sd ';' -)
  printf '%-6s %14s %7s  %s\n' "$set" "$peak" "$status" "$said"
done
