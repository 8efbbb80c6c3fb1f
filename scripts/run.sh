#!/usr/bin/env bash
# Builds the saver (and brindlemark-pictures beside it) and runs it with the switch given (default /s). With a display (DISPLAY or
# WAYLAND_DISPLAY set) it opens on the desktop; without one it runs headless and writes what the
# screen shows to a PNG, saying where.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
build="$root/build/run"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRINDLEMARK_TESTS=OFF -DBRINDLEMARK_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target brindlemark brindlemark-pictures

[ $# -eq 0 ] && set -- /s
switch="$1"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${WIN16_DISPLAY:-sdl}" = sdl ]; then
  exec "$build/brindlemark" "$@"
fi

# No display: show the first picture (saver mode) or the dialog, then end as a user would.
shot="$build/brindlemark-screen.png"
script="$build/run-script.txt"
case "$switch" in
  /s|-s|s|/S|-S|S) printf 'wait 1500\nshot %s\nkey SPACE\n' "$shot" >"$script" ;;
  *) printf 'wait 100\nshot %s\nkey ESCAPE\n' "$shot" >"$script" ;;
esac
status=0
WIN16_DISPLAY=headless WIN16_SCRIPT="$script" "$build/brindlemark" "$@" || status=$?
echo "brindlemark ran headless (no display) and exited with $status; the screen is in $shot"
exit "$status"
