#!/usr/bin/env bash
# Measures brindlemark's saver beside feh (Debian's image viewer) showing the same ten pictures
# full screen in a random slideshow with the same delay, each on a private Xvfb, in one run at
# 1024 × 768, 1920 × 1080, 3840 × 2160 and 7680 × 4320 (24 bits): idle CPU between pictures
# and the wake-ups then (every thread's context switches: a thread that wakes and waits again
# makes one), the CPU of one picture change, peak resident memory, the time from start to the first window
# on the screen (black, for the saver) and to the first picture. Then the peak resident memory
# over a show long enough to show every picture (a picture a second for 40 s) beside
# xscreensaver's slidescreen run as long on the same server. Then, at the first size, the
# time from a key press to the saver having exited and the idle configuration dialog. feh and
# xscreensaver-data (slidescreen) are installed from Debian when missing. Where sway, wtype and
# grim are installed, the same saver and dialog are measured on a headless sway of each size
# too (its headless backend and pixman renderer, run as the user brindlemark-test when this
# runs as root, as the tests do): idle CPU and wake-ups, the CPU of a picture change and peak
# memory, read in the same windows of time after the start, since no picture is watched there.
# Screenshots go to the output directory (default build/measure). Run by hand:
#   scripts/measure_display.sh [build directory] [output directory] [sizes...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/run}
out=${2:-$root/build/measure}
shift $(( $# < 2 ? $# : 2 ))
sizes=("${@:-1024x768 1920x1080 3840x2160 7680x4320}")
read -r -a sizes <<<"${sizes[*]}"
program=$build/brindlemark
delay=10
[ -x "$program" ] || { echo "no $program: build it first (scripts/run.sh builds build/run)" >&2; exit 2; }
slidescreen=/usr/libexec/xscreensaver/slidescreen
if ! command -v feh >/dev/null || [ ! -x "$slidescreen" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -o DPkg::Lock::Timeout=600 -y -qq \
    --no-install-recommends feh xscreensaver-data >/dev/null
fi
long_show=40
for tool in Xvfb xdotool xev xwd convert feh python3 "$slidescreen"; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done
mkdir -p "$out"
work=$(mktemp -d)
server=""
watcher=""
sway=""
cleanup() {
  [ -n "$watcher" ] && kill "$watcher" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  [ -n "$sway" ] && kill "$sway" 2>/dev/null && wait "$sway" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Waits until the centre of the screen, where the pictures appear, shows STATE: white (nothing
# of ours: the root window), black (a window, no picture yet) or picture; prints the
# milliseconds from START_MS (wall clock) to the look that showed it. It reads only the
# central 640 × 480 through Xlib, a few milliseconds a look at any screen size.
cat >"$work/screen.py" <<'PYTHON'
import ctypes, ctypes.util, sys, time
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]
state, start = sys.argv[1], int(sys.argv[2])
display = x11.XOpenDisplay(None)
root = x11.XDefaultRootWindow(display)
width, height = x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0)
def shown():
    w, h = 640, 480
    pointer = x11.XGetImage(display, root, (width - w) // 2, (height - h) // 2, w, h, 0xFFFFFFFF, 2)
    image = ctypes.cast(pointer, ctypes.POINTER(XImage)).contents
    data = ctypes.string_at(image.data, image.bytes_per_line * image.height)
    pitch, size = image.bytes_per_line, image.bits_per_pixel // 8
    samples = [int.from_bytes(data[pitch * y + size * x:pitch * y + size * x + 3], "little")
               for y in range(0, h, 16) for x in range(0, w, 16)]
    libc.free(image.data)
    libc.free(pointer)
    if all(p == 0xFFFFFF for p in samples): return "white"
    if sum(p != 0 for p in samples) > len(samples) // 4: return "picture"
    if all(p == 0 for p in samples): return "black"
    return "other"
for _ in range(3000):
    if shown() == state:
        print(int(time.time() * 1000) - start)
        break
    time.sleep(0.002)
else:
    print("never")
PYTHON
wait_for_screen() { python3 "$work/screen.py" "$1" "$2"; }

# The wall-clock milliseconds at which top-level windows get mapped, one a line, in $work/maps.
watch_maps() {
  : >"$work/maps"
  xev -root -event substructure > >(python3 -u -c '
import sys, time
for line in sys.stdin:
    if line.startswith("MapNotify"): print(int(time.time() * 1000), flush=True)' >"$work/maps") &
  watcher=$!
  sleep 0.3  # xev is listening once it has started; nothing maps meanwhile
}
stop_watching() { kill "$watcher" 2>/dev/null || true; watcher=""; }
first_map_after() {
  local first
  first=$(head -n1 "$work/maps")
  [ -n "$first" ] && echo $(( first - $1 )) || echo "never"
}

# CPU time of process $1 in nanoseconds, from the scheduler's own account.
cpu_ns() { awk '{print $1}' "/proc/$1/schedstat"; }
peak_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }
# How often the threads of process $1 have gone off the CPU so far: each wake-up of a thread
# that then waits again is one switch.
switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ {n += $2} END {print n}'; }
# Sleeps until wall-clock millisecond $1.
sleep_until() {
  local left=$(( $1 - $(now_ms) ))
  [ "$left" -gt 0 ] && sleep "$(python3 -c "print($left / 1000)")" || true
}

# The CPU of process $1 in two windows of time after wall-clock millisecond $2: idle over the
# 5 s from $3 ms on, and one picture change in the rest up to 14.5 s. Sets idle (per cent of
# one core), wakes (the wake-ups in the idle window) and change (ms of CPU, the idle share of
# its window taken off).
measure_cpu_windows() {
  local pid=$1 start=$2 idle_from=$3 before after changeAfter switchesBefore
  sleep_until $(( start + idle_from ))
  before=$(cpu_ns "$pid")
  switchesBefore=$(switches "$pid")
  sleep_until $(( start + idle_from + 5000 ))
  after=$(cpu_ns "$pid")
  wakes=$(( $(switches "$pid") - switchesBefore ))
  sleep_until $(( start + 14500 ))
  changeAfter=$(cpu_ns "$pid")
  idle=$(python3 -c "print(f'{100 * ($after - $before) / 5e9:.3f}')")
  change=$(python3 -c "print(f'{max(0, ($changeAfter - $after) - ($after - $before) * (9500 - $idle_from) / 5000) / 1e6:.2f}')")
}

# Runs one slideshow, started by the command in "$@", and sets: first (ms to the first
# picture), idle, wakes and change (as measure_cpu_windows), peak (kB).
measure_show() {
  local start pid t1
  start=$(now_ms)
  "$@" &
  pid=$!
  first=$(wait_for_screen picture "$start")
  t1=$(now_ms)  # the first picture; the next comes $delay s later
  # Idle from 1.5 s to 6.5 s after the first picture; the second comes at about 10 s (feh
  # counts its delay from before the first is on the screen), inside the 8 s that follow.
  measure_cpu_windows "$pid" "$t1" 1500
  peak=$(peak_kb "$pid")
  shown_pid=$pid
}

# Why the sway figures cannot be taken here; empty when they can.
sway_missing() {
  for tool in sway swaymsg wtype grim; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; return; }
  done
  if [ "$(id -u)" = 0 ] && ! id brindlemark-test >/dev/null 2>&1; then
    echo "sway refuses root and there is no user brindlemark-test (scripts/bootstrap.sh makes it)"
  fi
}

# Starts a headless sway with one output of size $1 and sets WAYLAND_DISPLAY and SWAYSOCK.
start_sway() {
  local folder=$work/sway-$1 user=()
  mkdir -p "$folder"
  printf 'xwayland disable\ndefault_border none\noutput HEADLESS-1 resolution %s position 0 0\n' \
    "$1" >"$folder/config"
  chmod 755 "$work"
  chmod 700 "$folder"
  if [ "$(id -u)" = 0 ]; then
    chown brindlemark-test "$folder"
    user=(runuser -u brindlemark-test --)
  fi
  "${user[@]}" env -i XDG_RUNTIME_DIR="$folder" HOME="$folder" PATH=/usr/bin:/bin \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$folder/config" >/dev/null 2>&1 &
  sway=$!
  export WAYLAND_DISPLAY=$folder/wayland-1
  for _ in $(seq 200); do
    SWAYSOCK=$(ls "$folder"/sway-ipc.*.sock 2>/dev/null | head -n1) || true
    [ -S "$WAYLAND_DISPLAY" ] && [ -n "$SWAYSOCK" ] && break
    sleep 0.05
  done
  export SWAYSOCK
}
stop_sway() {
  kill "$sway" 2>/dev/null; wait "$sway" 2>/dev/null || true
  sway=""
  unset WAYLAND_DISPLAY SWAYSOCK
}

# The saver on sway of size $1, timed from its start: the first picture comes about 1 s in, the
# second $delay s after it. Idle from 3 s to 8 s, the change in the 6.5 s that follow.
measure_sway_show() {
  local start pid pressed status idle wakes change
  start=$(now_ms)
  "$program" /s &
  pid=$!
  measure_cpu_windows "$pid" "$start" 3000
  sway_idle=$idle sway_wakes=$wakes sway_change=$change
  sway_peak=$(peak_kb "$pid")
  grim -o HEADLESS-1 "$out/sway-saver-$1.png" || true
  # wtype's pause lets the saver take the keyboard wtype makes before the key comes.
  pressed=$(( $(now_ms) + 300 ))
  wtype -s 300 -k space
  while kill -0 "$pid" 2>/dev/null && [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" != Z ]; do
    sleep 0.001
  done
  sway_exit=$(( $(now_ms) - pressed ))
  wait "$pid" && status=0 || status=$?
  sway_exit="$sway_exit ms (status $status)"
}

# The idle configuration dialog on sway: its CPU and wake-ups over 6 s and peak memory; then
# Escape.
measure_sway_dialog() {
  local pid before status switchesBefore
  "$program" /c &
  pid=$!
  for _ in $(seq 100); do
    swaymsg -t get_tree | grep -q '"app_id": "brindlemark"' && break
    sleep 0.05
  done
  sleep 0.5  # painted long since; the shot is for looking at
  grim -o HEADLESS-1 "$out/sway-configure.png" || true
  before=$(cpu_ns "$pid")
  switchesBefore=$(switches "$pid")
  sleep 6
  sway_dialog_cpu=$(python3 -c "print(f'{100 * ($(cpu_ns "$pid") - $before) / 6e9:.3f}')")
  sway_dialog_wakes=$(( $(switches "$pid") - switchesBefore ))
  sway_dialog_peak=$(peak_kb "$pid")
  wtype -s 300 -k Escape
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -TERM "$pid" 2>/dev/null || true  # a key typed before the window had the keyboard
  wait "$pid" && status=0 || status=$?
  sway_dialog_status=$status
}

# The peak resident memory of the command in "$@" after $long_show seconds, in $long_peak.
measure_long() {
  local pid
  "$@" &
  pid=$!
  sleep "$long_show"
  long_peak=$(peak_kb "$pid")
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
}

mkdir -p "$work/pictures" "$work/profile" "$work/runtime" "$work/every"
printf '[ScreenSaver.Quorvella]\nSeconds=1\n' >"$work/every/control.ini"
for bmp in "$root"/resources/pictures/*.bmp; do
  convert "$bmp" "$work/pictures/$(basename "${bmp%.bmp}").png"
done
printf '[ScreenSaver.Quorvella]\nSeconds=%s\n' "$delay" >"$work/profile/control.ini"
export WIN16_PROFILE_DIR=$work/profile XDG_RUNTIME_DIR=$work/runtime WIN16_DISPLAY=sdl
unset WIN16_SCREEN WAYLAND_DISPLAY

ratio() { python3 -c "a, b = '$1', '$2'
try: print(f'{float(a) / float(b):.2f}x')
except (ValueError, ZeroDivisionError): print('-')"; }

report="$work/report"
printf '%-10s %-12s %10s %10s %10s %10s %10s %10s\n' size program "idle CPU" "idle wakes" \
  "change CPU" "peak RSS" "to black" "to picture" >"$report"
printf '%-10s %-12s %10s %10s %10s %10s %10s %10s\n' "" "" "%" "in 5 s" ms kB ms ms >>"$report"
first_size=1
for size in "${sizes[@]}"; do
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset -wr 3>"$work/display" 2>/dev/null &
  server=$!
  : >"$work/display"
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$work/display")"

  watch_maps
  feh_start=$(now_ms)
  measure_show feh -F -z -Y -D "$delay" "$work"/pictures/*.png
  feh_black=$(first_map_after "$feh_start")
  stop_watching
  feh_first=$first feh_idle=$idle feh_wakes=$wakes feh_change=$change feh_peak=$peak
  kill "$shown_pid"; wait "$shown_pid" 2>/dev/null || true
  wait_for_screen white "$(now_ms)" >/dev/null

  watch_maps
  saver_start=$(now_ms)
  measure_show "$program" /s
  saver_black=$(first_map_after "$saver_start")
  stop_watching
  saver=$shown_pid
  xwd -root -silent | convert xwd:- "$out/saver-$size.png"
  pressed=$(now_ms)
  xdotool key space
  while kill -0 "$saver" 2>/dev/null && [ "$(awk '{print $3}' "/proc/$saver/stat" 2>/dev/null)" != Z ]; do
    sleep 0.001
  done
  saver_exit=$(( $(now_ms) - pressed ))
  wait "$saver" && saver_status=0 || saver_status=$?

  {
    printf '%-10s %-12s %10s %10s %10s %10s %10s %10s\n' "$size" feh "$feh_idle" "$feh_wakes" \
      "$feh_change" "$feh_peak" "$feh_black" "$feh_first"
    printf '%-10s %-12s %10s %10s %10s %10s %10s %10s\n' "" brindlemark "$idle" "$wakes" \
      "$change" "$peak" "$saver_black" "$first"
    printf '%-10s %-12s %10s %10s %10s %10s %10s %10s\n' "" ratio "$(ratio "$idle" "$feh_idle")" \
      "$(ratio "$wakes" "$feh_wakes")" "$(ratio "$change" "$feh_change")" \
      "$(ratio "$peak" "$feh_peak")" \
      "$(ratio "$saver_black" "$feh_black")" "$(ratio "$first" "$feh_first")"
    echo "           key press to exit ${saver_exit} ms (status $saver_status)"
  } >>"$report"

  measure_long env WIN16_PROFILE_DIR="$work/every" "$program" /s
  saver_long=$long_peak
  measure_long "$slidescreen" -root
  slide_long=$long_peak
  printf '%-10s %-12s %54s %10s\n' "" "all shown" "brindlemark" "$saver_long" >>"$report"
  printf '%-10s %-12s %54s %10s\n' "" "" "slidescreen" "$slide_long" >>"$report"
  printf '%-10s %-12s %54s %10s\n' "" "" "ratio" "$(ratio "$saver_long" "$slide_long")" >>"$report"

  if [ -z "$(sway_missing)" ]; then
    saved_display=$DISPLAY
    unset DISPLAY
    start_sway "$size"
    measure_sway_show "$size"
    {
      printf '%-10s %-12s %10s %10s %10s %10s %10s %10s\n' "" "on sway" "$sway_idle" \
        "$sway_wakes" "$sway_change" "$sway_peak" - -
      echo "           on sway: key press to exit $sway_exit"
    } >>"$report"
    if [ "$first_size" = 1 ]; then
      measure_sway_dialog
      echo "           configuration dialog on sway: idle ${sway_dialog_cpu} % CPU, ${sway_dialog_wakes} wake-ups, peak ${sway_dialog_peak} kB (status $sway_dialog_status)" >>"$report"
    fi
    stop_sway
    export DISPLAY=$saved_display
  fi

  if [ "$first_size" = 1 ]; then
    first_size=0
    "$program" /c &
    dialog=$!
    xdotool search --sync --name '^Quorvellandine$' >/dev/null
    sleep 0.5  # painted long since; the shot is for looking at
    xwd -root -silent | convert xwd:- "$out/configure.png"
    before=$(cpu_ns "$dialog")
    switchesBefore=$(switches "$dialog")
    sleep 6
    dialog_cpu=$(python3 -c "print(f'{100 * ($(cpu_ns "$dialog") - $before) / 6e9:.3f}')")
    dialog_wakes=$(( $(switches "$dialog") - switchesBefore ))
    dialog_peak=$(peak_kb "$dialog")
    xdotool key Escape
    wait "$dialog" && dialog_status=0 || dialog_status=$?
    echo "           configuration dialog: idle ${dialog_cpu} % CPU, ${dialog_wakes} wake-ups, peak ${dialog_peak} kB (status $dialog_status after Escape)" >>"$report"
  fi
  kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true
  server=""
done
cat "$report"
missing=$(sway_missing)
[ -n "$missing" ] && echo "no figures on sway: $missing"
echo "to black: the first window mapped (feh's shows its picture at once); all shown: peak kB"
echo "over $long_show s of a picture a second, beside slidescreen as long; screenshots in $out"
