#!/usr/bin/env bash
# What a script that calls the command line pays: the instructions of `zenitrix report`
# from start to exit (the worked example, counted by callgrind), the libraries it maps,
# the time of REPORTS reports one after the other (beside as many starts of /bin/true,
# what starting any program costs on this machine), and the instructions per
# row of `zenitrix table --reference` (a week at one-minute steps less a one-row table,
# on one job and on two).
#
# Usage: scripts/measure_commands.sh [REPORTS]   (default 1000)
# Builds build/perf in Release first; with ZX_MEASURE_BUILD_DIR, measures the program
# already built there as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
reports=${1:-1000}
if ! [[ $reports =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [REPORTS]  (REPORTS a whole number above 0)" >&2
  exit 2
fi
if [ -n "${ZX_MEASURE_BUILD_DIR:-}" ]; then
  build=$ZX_MEASURE_BUILD_DIR
else
  build=$root/build/perf
  bash "$root/scripts/deps.sh" test
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZX_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" --target zenitrix -j"$(nproc)" >/dev/null
fi
program=$build/bin/zenitrix
work=$(mktemp -d /tmp/zx_measure_commands.XXXXXX)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

report=(report --longitude 12.97 --latitude 50.98 --height 290 --day 20 --month 3
  --year 2020 --hour 12 --minute 0 --second 0 --kronos)

# instructions COMMAND...: the instructions callgrind counts from start to exit.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$@" 2>&1 >/dev/null |
    sed -n 's/^==[0-9]*== Collected : //p'
}

echo "program: $program ($(grep -s '^CMAKE_BUILD_TYPE:' "$build/CMakeCache.txt" | cut -d= -f2))"
echo "zenitrix report: $(instructions "$program" "${report[@]}") instructions from start to exit"
mapped=$(LD_DEBUG=libs "$program" "${report[@]}" 2>&1 >/dev/null | grep 'calling init: ' |
  sed 's/.*calling init: //')
echo "zenitrix report maps $(wc -l <<<"$mapped") libraries:" $(xargs -n1 basename <<<"$mapped")
# loop N COMMAND...: runs the command N times, one after the other, and prints the
# wall-clock and processor seconds ("wall user system").
loop() {
  local n=$1
  shift
  /usr/bin/time -f '%e %U %S' bash -c \
    'n=$1; shift; for ((i = 0; i < n; i++)); do "$@" >/dev/null; done' _ "$n" "$@" 2>&1 | tail -n 1
}
# /bin/true beside it: what starting any program costs on this machine.
for what in report true; do
  if [ "$what" = report ]; then
    read -r wall user system < <(loop "$reports" "$program" "${report[@]}")
  else
    read -r wall user system < <(loop "$reports" /bin/true)
  fi
  awk -v what="$what" -v n="$reports" -v wall="$wall" -v cpu="$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')" \
    'BEGIN { printf "%s %d times one after the other: %.2f s (%.2f ms each), processor %.2f s\n",
      (what == "true" ? "/bin/true" : "zenitrix report"), n, wall, wall * 1000 / n, cpu }'
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

week=(table --from '2020-03-20 00:00:00' --to '2020-03-26 23:59:00' --step 1m --reference
  --output "$work/t.csv")
one_row=(table --from '2020-03-20 00:00:00' --to '2020-03-20 00:00:00' --step 1m --reference
  --output "$work/t.csv")
rows=10080
for jobs in 1 2; do
  whole=$(instructions "$program" "${week[@]}" --jobs "$jobs")
  single=$(instructions "$program" "${one_row[@]}" --jobs "$jobs")
  awk -v jobs="$jobs" -v rows="$rows" -v whole="$whole" -v single="$single" 'BEGIN {
    printf "table --reference, a week at one-minute steps, --jobs %d: %d instructions per row\n",
      jobs, (whole - single) / (rows - 1) }'
done
