#!/usr/bin/env bash
# Builds Zenitrix and runs every test: the format check, the check that no folder includes
# one after it (scripts/check_layers.sh), the test suite in a GCC build that
# fails on any compiler warning, the same suite in a Clang build under AddressSanitizer and
# UndefinedBehaviorSanitizer that fails on any of Clang's warnings, and a short run of each
# fuzzer.
# Set ZX_SKIP_SANITIZE=1 to skip the sanitizer pass and ZX_SKIP_FUZZ=1 to skip the fuzzers
# (quicker while working); ZX_FUZZ_SECONDS sets the time of each fuzzer (default 60).
#
# Every stage runs even when one before it failed; the last line counts the checks of all
# of them, "N passed, M failed" (a test, a fuzz target, the format check, or a build that
# failed and so ran none of its tests), and the exit status is 1 when M is not 0.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/deps.sh" test || exit 1

# Offscreen Qt: the tests need no display.
export QT_QPA_PLATFORM=offscreen

passed=0
failed=0
count() {  # count PASSED FAILED
  passed=$((passed + $1))
  failed=$((failed + $2))
}

# Runs ctest in build folder $1 with the environment given after it, and adds its counts
# from ctest's summary line ("…, 2 tests failed out of 245").
run_ctest() {
  local build=$1 log
  shift
  log=$(mktemp)
  env "$@" ctest --test-dir "$build" --output-on-failure -j"$jobs" 2>&1 | tee "$log"
  local summary
  summary=$(sed -n 's/.* tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$log" |
    tail -n 1)
  rm -f "$log"
  if [ -z "$summary" ]; then
    echo "no ctest summary from $build"
    count 0 1
    return
  fi
  read -r bad total <<<"$summary"
  count $((total - bad)) "$bad"
}

if bash "$root/scripts/check_format.sh"; then count 1 0; else count 0 1; fi
if bash "$root/scripts/check_layers.sh"; then count 1 0; else count 0 1; fi

echo "== build (warnings are errors) and test"
if cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_WERROR=ON >/dev/null &&
  cmake --build "$root/build/test" -j"$jobs"; then
  run_ctest "$root/build/test"
else
  echo "FAILED: the -Werror build"
  count 0 1
fi

if [ "${ZX_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== build with Clang 19 (warnings are errors) and test with AddressSanitizer and UndefinedBehaviorSanitizer"
  # Debug at -O1, the sanitizers' usual level: unoptimised code runs the suite's longest
  # walks several times slower.
  if cmake -S "$root" -B "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1" \
    -DCMAKE_CXX_COMPILER=clang++-19 -DZX_SANITIZE=ON -DZX_WERROR=ON -DZX_BUILD_BENCH=OFF \
    >/dev/null &&
    cmake --build "$root/build/sanitize" -j"$jobs"; then
    run_ctest "$root/build/sanitize" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
      LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp":print_suppressions=0 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  else
    echo "FAILED: the sanitizer build"
    count 0 1
  fi
fi

if [ "${ZX_SKIP_FUZZ:-0}" != 1 ]; then
  log=$(mktemp)
  bash "$root/scripts/fuzz.sh" "${ZX_FUZZ_SECONDS:-60}" 2>&1 | tee "$log"
  summary=$(sed -n 's/^fuzz: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$log" | tail -n 1)
  rm -f "$log"
  if [ -n "$summary" ]; then
    read -r good bad <<<"$summary"
    count "$good" "$bad"
  else
    echo "FAILED: the fuzz build"
    count 0 1
  fi
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
