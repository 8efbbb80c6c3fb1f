#!/usr/bin/env bash
# Configures the sanitized build that the tests of outside input and the fuzzers share: clang 14
# with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's instrumentation, warnings as
# errors, so the tree keeps building with both compilers. Prints the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/asan"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLEMARK_ASAN=ON -DBRINDLEMARK_FUZZ=ON \
  -DBRINDLEMARK_WERROR=ON -DBRINDLEMARK_BENCH=OFF >/dev/null
echo "$build"
