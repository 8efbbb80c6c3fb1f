#!/usr/bin/env bash
# brindlemark-pictures beside vips and ImageMagick, in one run on the same photos.
#
# Speed and memory: making a set from COUNT photos of 12 megapixels (4000 × 3000 JPEGs) with
# `brindlemark-pictures make`; with vips, each photo scaled to 640 × 480 (`vips thumbnail`), the
# twenty joined and given one shared table of 236 colours with half-strength dithering
# (`vips pngsave --palette`), as the set shares one; and `convert PHOTO -resize 640x480
# -colors 256 OUT.bmp` of each photo in turn. Each is timed REPEATS times, alternating, and the
# medians of the wall time are given (the machine may be shared and noisy, and the median is
# the figure such noise moves least), with the largest peak resident memory of any one
# process of the method.
#
# Colour error: the RMS difference (0–255 scale, all pixels and channels) of each picture from
# the photo scaled in linear light (as brindlemark-pictures scales it):
#   ours      the set's picture as an 8-bit screen shows it (through the shared table)
#   vips      the vips pictures above, through their shared table
#   remap     ImageMagick's -dither FloydSteinberg -remap to the same 256 colours as ours
#   own236    ImageMagick's -colors 236 -dither FloydSteinberg on each scaled photo alone
#   convert   the convert command timed above, its own 256 colours shown as they are
#
# Usage: bench/pictures_vs_imagemagick.sh [COUNT] [REPEATS]    (defaults 20 and 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-20}
repeats=${2:-5}
"$root/scripts/bootstrap.sh"
if ! command -v vips >/dev/null || [ ! -x /usr/bin/time ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -o DPkg::Lock::Timeout=600 -y -qq \
    --no-install-recommends libvips-tools time >/dev/null
fi
build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRINDLEMARK_TESTS=OFF -DBRINDLEMARK_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target brindlemark-pictures pictures-quality \
  >/dev/null
tool="$build/brindlemark-pictures"
quality="$build/bench/pictures/pictures-quality"

# The photos are made once and kept: cloud-like detail at every scale, with sensor-like noise.
photos="$build/pictures-photos-$count"
if [ ! -f "$photos/done" ]; then
  mkdir -p "$photos"
  for i in $(seq -w 1 "$count"); do
    convert -size 1000x750 -seed "$i" plasma:fractal -resize '4000x3000!' \
      -attenuate 0.3 +noise Gaussian -quality 90 "$photos/photo-$i.jpg"
  done
  touch "$photos/done"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/convert" "$work/scaled"

seconds() { date +%s.%N; }
elapsed() { awk -v start="$1" -v now="$(seconds)" 'BEGIN { print now - start }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs the command in "$@", adding its peak resident memory (kB) to the file $1 takes the name of.
peak_into() {
  local file=$1
  shift
  /usr/bin/time -f %M -a -o "$file" "$@"
}

make_vips() {
  local joined=()
  for photo in "$photos"/photo-*.jpg; do
    local out="$work/vips/$(basename "$photo" .jpg).png"
    peak_into "$work/vips.peaks" vips thumbnail "$photo" "$out" 640 --height 480
    joined+=("$out")
  done
  peak_into "$work/vips.peaks" vips arrayjoin "${joined[*]}" "$work/vips/joined.v" --across 1
  peak_into "$work/vips.peaks" vips pngsave "$work/vips/joined.v" "$work/vips/shared.png" \
    --palette --colours 236 --dither 0.5 --Q 100
}

mkdir -p "$work/vips"
for method in ours convert vips; do : >"$work/$method.times"; : >"$work/$method.peaks"; done
for _ in $(seq "$repeats"); do
  start=$(seconds)
  WIN16_RESOURCES="$work/set" peak_into "$work/ours.peaks" "$tool" make "$photos"/photo-*.jpg \
    >/dev/null
  elapsed "$start" >>"$work/ours.times"
  start=$(seconds)
  make_vips
  elapsed "$start" >>"$work/vips.times"
  start=$(seconds)
  for photo in "$photos"/photo-*.jpg; do
    peak_into "$work/convert.peaks" convert "$photo" -resize 640x480 -colors 256 \
      "$work/convert/$(basename "$photo" .jpg).bmp"
  done
  elapsed "$start" >>"$work/convert.times"
done

rms() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -E 's/.*\(([0-9.e-]+)\).*/\1/' |
  awk '{ printf "%.3f", $1 * 255 }'; }

"$quality" "$work/set" "$work/scaled" "$photos"/photo-*.jpg >"$work/ours.rms"
printf '%-10s %8s %8s %8s %8s %8s\n' photo ours vips remap own236 convert
i=0
for photo in "$photos"/photo-*.jpg; do
  scaled="$work/scaled/scaled-$i.png"
  convert "$work/vips/shared.png" -crop "640x480+0+$((i * 480))" +repage "$work/vips-one.png"
  convert "$scaled" -dither FloydSteinberg -remap "$work/scaled/table.png" "$work/remap.png"
  convert "$scaled" -dither FloydSteinberg -colors 236 "$work/own236.png"
  ours=$(awk -v i="$i" '$1 == i { print $2 }' "$work/ours.rms")
  printf '%-10s %8s %8s %8s %8s %8s\n' "$(basename "$photo" .jpg)" "$ours" \
    "$(rms "$scaled" "$work/vips-one.png")" "$(rms "$scaled" "$work/remap.png")" "$(rms "$scaled" "$work/own236.png")" \
    "$(rms "$scaled" "$work/convert/$(basename "$photo" .jpg).bmp")"
  i=$((i + 1))
done | tee "$work/rms.txt"
awk '{ for (c = 2; c <= 6; ++c) s[c] += $c } END {
  printf "%-10s %8.3f %8.3f %8.3f %8.3f %8.3f\n", "mean", s[2] / NR, s[3] / NR, s[4] / NR,
    s[5] / NR, s[6] / NR }' "$work/rms.txt"
echo
largest() { sort -g | tail -n1; }
printf 'making a set of %s photos of 12 megapixels, median of %s runs, largest peak:\n' "$count" \
  "$repeats"
printf '  brindlemark-pictures make        %6.2f s %8s kB\n' "$(median <"$work/ours.times")" \
  "$(largest <"$work/ours.peaks")"
printf '  vips thumbnail, shared palette   %6.2f s %8s kB\n' "$(median <"$work/vips.times")" \
  "$(largest <"$work/vips.peaks")"
printf '  convert -resize -colors 256      %6.2f s %8s kB\n' "$(median <"$work/convert.times")" \
  "$(largest <"$work/convert.peaks")"
