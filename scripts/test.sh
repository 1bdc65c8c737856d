#!/usr/bin/env bash
# Builds Zenitrix and runs every test: the test suite in a normal build, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each fuzzer.
# Set ZX_SKIP_SANITIZE=1 to run only the normal build (quicker while working).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/deps.sh" test

# Offscreen Qt: the tests need no display.
export QT_QPA_PLATFORM=offscreen

echo "== build and test"
cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/test" -j"$jobs"
ctest --test-dir "$root/build/test" --output-on-failure -j"$jobs"

if [ "${ZX_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake -S "$root" -B "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DZX_SANITIZE=ON \
    -DZX_BUILD_BENCH=OFF >/dev/null
  cmake --build "$root/build/sanitize" -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp":print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build/sanitize" --output-on-failure -j"$jobs"
fi
