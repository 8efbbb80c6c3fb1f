#!/usr/bin/env bash
# Measures brindlemark's saver beside feh (Debian's image viewer) showing the same ten pictures
# full screen in a random slideshow with the same delay, on a private Xvfb at 1024 × 768 × 24:
# CPU over 20 s of the idle show, peak resident memory, time from start to the first picture;
# then, for brindlemark alone, CPU over 20 s of the idle configuration dialog and the time
# from a key press to the saver having exited. Screenshots of both modes go to the output
# directory (default build/measure). Run by hand:
#   scripts/measure_display.sh [build directory] [output directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/run}
out=${2:-$root/build/measure}
program=$build/brindlemark
delay=10
idle=20
[ -x "$program" ] || { echo "no $program: build it first (scripts/run.sh builds build/run)" >&2; exit 2; }
for tool in Xvfb xdotool xwd convert feh python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done
mkdir -p "$out"
work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Xvfb picks a free display itself and names it once it takes connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -wr 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY

# Waits until the screen shows STATE: white (nothing of ours), black (a window, no picture yet)
# or picture; prints the milliseconds from START_MS (wall clock) to the screenshot that showed
# it. One screenshot takes some 60 ms, so that is the resolution.
cat >"$work/screen.py" <<'PYTHON'
import struct, subprocess, sys, time
state, start = sys.argv[1], int(sys.argv[2])
def shown():
    d = subprocess.run(["xwd", "-root", "-silent"], capture_output=True).stdout
    f = struct.unpack(">25I", d[:100])
    at, pitch, size, w, h = f[0] + f[19] * 12, f[12], f[11] // 8, f[4], f[5]
    order = "little" if f[7] == 0 else "big"
    def pixel(x, y):
        i = at + pitch * y + size * x
        return int.from_bytes(d[i:i + size], order) & 0xFFFFFF
    samples = [pixel(x, y) for y in range(h // 4, 3 * h // 4, 16) for x in range(w // 4, 3 * w // 4, 16)]
    if all(p == 0xFFFFFF for p in samples): return "white"
    if sum(p != 0 for p in samples) > len(samples) // 4: return "picture"
    if all(p == 0 for p in samples): return "black"
    return "other"
for _ in range(500):
    if shown() == state:
        print(int(time.time() * 1000) - start)
        break
else:
    print("never")
PYTHON
wait_for_screen() { python3 "$work/screen.py" "$1" "$2"; }

# The wall-clock milliseconds at which top-level windows get mapped, one a line, in $work/maps.
watch_maps() {
  xev -root -event substructure > >(python3 -u -c '
import sys, time
for line in sys.stdin:
    if line.startswith("MapNotify"): print(int(time.time() * 1000), flush=True)' >"$work/maps") &
  watcher=$!
  sleep 0.3  # xev is listening once it has started; nothing maps meanwhile
}
first_map_after() { echo $(( $(head -n1 "$work/maps") - $1 )); }

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }
ticks_per_second=$(getconf CLK_TCK)
# Per cent of one core used by process $1 over the next $idle seconds.
cpu_over_idle() {
  local before after
  before=$(cpu_ticks "$1")
  sleep "$idle"
  after=$(cpu_ticks "$1")
  python3 -c "print(f'{100 * ($after - $before) / $ticks_per_second / $idle:.3f}')"
}

mkdir -p "$work/pictures" "$work/profile" "$work/runtime"
for bmp in "$root"/resources/pictures/*.bmp; do
  convert "$bmp" "$work/pictures/$(basename "${bmp%.bmp}").png"
done
printf '[ScreenSaver.Quorvella]\nSeconds=%s\n' "$delay" >"$work/profile/control.ini"
export WIN16_PROFILE_DIR=$work/profile XDG_RUNTIME_DIR=$work/runtime WIN16_DISPLAY=sdl
unset WIN16_SCREEN

echo "display $DISPLAY 1024x768x24; $(ls "$work/pictures" | wc -l) pictures; delay $delay s; idle $idle s"

# feh
start=$(now_ms)
feh -F -z -Y -D "$delay" "$work"/pictures/*.png &
feh=$!
feh_first=$(wait_for_screen picture "$start")
feh_cpu=$(cpu_over_idle "$feh")
feh_peak=$(peak_kb "$feh")
kill "$feh"; wait "$feh" 2>/dev/null || true
wait_for_screen white "$(now_ms)" >/dev/null

# brindlemark, saver mode
watch_maps
start=$(now_ms)
# The screenshots start before the program does, so that they see the black screen early.
wait_for_screen black "$start" >"$work/black" &
black_waiter=$!
"$program" /s &
saver=$!
wait "$black_waiter"
saver_black=$(cat "$work/black")
saver_mapped=$(first_map_after "$start")
kill "$watcher"
xwd -root -silent | convert xwd:- "$out/saver-black.png"
saver_first=$(wait_for_screen picture "$start")
xwd -root -silent | convert xwd:- "$out/saver-picture.png"
saver_cpu=$(cpu_over_idle "$saver")
saver_peak=$(peak_kb "$saver")
pressed=$(now_ms)
xdotool key space
while kill -0 "$saver" 2>/dev/null && [ "$(awk '{print $3}' "/proc/$saver/stat" 2>/dev/null)" != Z ]; do
  sleep 0.001
done
saver_exit=$(( $(now_ms) - pressed ))
wait "$saver" && saver_status=0 || saver_status=$?

# brindlemark, configuration mode
"$program" /c &
dialog=$!
xdotool search --sync --name '^Quorvellandine$' >/dev/null
sleep 0.5  # painted long since; the shot is for looking at
xwd -root -silent | convert xwd:- "$out/configure.png"
dialog_cpu=$(cpu_over_idle "$dialog")
dialog_peak=$(peak_kb "$dialog")
xdotool key Escape
wait "$dialog" && dialog_status=0 || dialog_status=$?

cat <<REPORT
                          feh           brindlemark
start to first picture    ${feh_first} ms       ${saver_first} ms
start to black window     -             mapped after ${saver_mapped} ms, black in the first screenshot after ${saver_black} ms
CPU over ${idle} s of the show  ${feh_cpu} %       ${saver_cpu} %
peak resident memory      ${feh_peak} kB      ${saver_peak} kB
brindlemark alone: key press to exit ${saver_exit} ms (status $saver_status); configuration dialog idle ${dialog_cpu} % CPU over ${idle} s, peak ${dialog_peak} kB (status $dialog_status after Escape)
screenshots: $out/saver-black.png $out/saver-picture.png $out/configure.png
REPORT
