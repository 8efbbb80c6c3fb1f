#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test. First the tests of the code
# that reads outside input (DIBs, icons, scripts, profile files, resource scripts, the module's
# pictures, the photos brindlemark-pictures reads) run once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, built with clang 14 and warnings as errors, so the tree keeps
# building with both compilers; then each fuzzer runs briefly over its corpus.
# Last, the Debian package is built and checked (scripts/package.sh).
# With --long the tests labelled "long" run too (an idle launcher's minute under Xvfb).
set -euo pipefail
long=""
case "${1:-}" in
  --long) long=yes ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--long]" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
jobs=$(nproc)

sanitized=$("$root/scripts/configure_sanitized.sh")
cmake --build "$sanitized" --parallel "$jobs" \
  --target tests_gdi tests_kernel tests_rc tests_host tests_show tests_picture_tool
(
  cd "$sanitized"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  ctest --output-on-failure --parallel "$jobs" --timeout 300 -L '^(gdi|kernel|rc|host|show|picture_tool)$'
)
"$root/scripts/fuzz.sh"

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLEMARK_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$jobs"
cd "$build"
if [ -n "$long" ]; then
  ctest --output-on-failure --parallel "$jobs" --timeout 300
else
  ctest --output-on-failure --parallel "$jobs" --timeout 300 -LE '^long$'
fi
"$root/scripts/package.sh"
