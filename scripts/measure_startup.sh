#!/usr/bin/env bash
# Start-up and footprint of zenitrix next to a minimal Qt 6 window, and the CPU time of
# live mode. Builds both in Release, starts an X server of its own (Xvfb) and measures
# each program the same way, alternating them, REPETITIONS times (default 11); the
# figures are medians.
#
# Usage: scripts/measure_startup.sh [REPETITIONS [LIVE_SECONDS]]
#   LIVE_SECONDS (default 60; 0 skips it): how long live mode is measured.
#
# How: tools/minimal_window/first_paint_probe starts the program and takes the time
# from just before fork() to the first XDamage notification on the program's window
# (the X server receiving the window's first frame), then reads VmRSS and VmHWM from
# /proc/PID/status at that moment and one second later. The references are
# tools/minimal_window/minimal_window, an empty window of the same size, caption and
# colour, and the same with one text label (its difference to the empty one is the
# cost of loading fonts). For live mode the probe clicks "Aktualisieren" through
# XTest, waits one second, and reads utime + stime of /proc/PID/stat over the minute,
# counting the repaints of the window to show that the refresh is running.
# ZX_MEASURE_BUILD_DIR replaces build/perf.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
repetitions=${1:-11}
live_seconds=${2:-60}
build=${ZX_MEASURE_BUILD_DIR:-$root/build/perf}
tools=$build/startup_tools

# Where "Aktualisieren" (CheckBox1, 128/336, 121 x 17 pixels) is clicked: on its box.
readonly checkbox_click=136,344

if [ -z "${ZX_MEASURE_UNDER_XVFB:-}" ]; then
  bash "$root/scripts/deps.sh" test
  # The probe's headers, not needed for anything else.
  extra=()
  for package in libxdamage-dev libxtst-dev; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      extra+=("$package")
  done
  if ((${#extra[@]})); then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
      --no-install-recommends "${extra[@]}" >/dev/null
  fi

  echo "== build zenitrix (Release) and the reference window in $build"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZX_BUILD_GUI=ON \
    -DZX_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target zenitrix >/dev/null
  cmake -S "$root/tools/minimal_window" -B "$tools" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$tools" -j"$(nproc)" >/dev/null

  # -noreset: the server stays as it is between the programs measured.
  exec env ZX_MEASURE_UNDER_XVFB=1 xvfb-run -a -s "-noreset -screen 0 1280x1024x24" \
    bash "$0" "$repetitions" "$live_seconds"
fi

runtime_dir=$(mktemp -d)
trap 'rm -rf "$runtime_dir"' EXIT
export XDG_RUNTIME_DIR=$runtime_dir QT_QPA_PLATFORM=xcb LC_ALL=C
# The programs run under German settings, as the window's users have them; the probe
# and this script read and print numbers under "C".
program_locale=de_DE.UTF-8

names=(minimal_window minimal_window_label zenitrix)
commands=("$tools/minimal_window" "$tools/minimal_window --label" "$build/bin/zenitrix")
results=$runtime_dir/results
: >"$results"

probe() {  # probe NAME COMMAND...: one start, appended to $results as "NAME key value"
  local name=$1
  shift
  LC_ALL=$program_locale "$tools/first_paint_probe" -- "$@" 2>/dev/null |
    sed "s/^/$name /; s/=/ /" >>"$results"
}

# One start of each, not counted: the files come into the page cache.
for i in "${!names[@]}"; do
  # shellcheck disable=SC2086
  probe warmup ${commands[$i]}
done
for ((r = 1; r <= repetitions; r++)); do
  for i in "${!names[@]}"; do
    # shellcheck disable=SC2086
    probe "${names[$i]}" ${commands[$i]}
  done
done

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
qt=$(qtpaths6 --qt-version 2>/dev/null || echo '?')
echo "machine: $(nproc) cores, $cpu, load average $(cut -d' ' -f1-3 /proc/loadavg);" \
  "Qt $qt, Xvfb 1280x1024x24, LC_ALL=$program_locale; medians of $repetitions starts"
awk -v names="${names[*]}" '
  function median(name, key,   list, n, i, j, t) {
    n = split(values[name, key], list, " ")
    for (i = 2; i <= n; i++) {  # insertion sort, numeric
      for (j = i; j > 1 && list[j - 1] + 0 > list[j] + 0; j--) {
        t = list[j]; list[j] = list[j - 1]; list[j - 1] = t
      }
    }
    if (n == 0) return -1
    return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
  }
  function ratios(reference) {
    printf "zenitrix / %s: time %.2f, RSS at first paint %.2f, peak RSS %.2f\n", reference,
      median("zenitrix", "paint_ms") / median(reference, "paint_ms"),
      median("zenitrix", "rss_kb") / median(reference, "rss_kb"),
      median("zenitrix", "settled_hwm_kb") / median(reference, "settled_hwm_kb")
  }
  { values[$1, $2] = values[$1, $2] " " $3 }
  END {
    printf "%-22s %10s %10s %16s %16s\n", "program", "paint ms", "map ms",
      "RSS at paint MiB", "peak RSS MiB"
    count = split(names, list, " ")
    for (i = 1; i <= count; i++) {
      printf "%-22s %10.1f %10.1f %16.1f %16.1f\n", list[i], median(list[i], "paint_ms"),
        median(list[i], "map_ms"), median(list[i], "rss_kb") / 1024,
        median(list[i], "settled_hwm_kb") / 1024
    }
    ratios("minimal_window")
    ratios("minimal_window_label")
    print "(target: 1.2 at most)"
  }' "$results"

if [ "$live_seconds" != 0 ]; then
  echo "live mode: \"Aktualisieren\" ticked by a click, CPU time over $live_seconds s"
  LC_ALL=$program_locale "$tools/first_paint_probe" --live "$live_seconds" \
    --click "$checkbox_click" --snapshot "$build/live_mode.ppm" -- "$build/bin/zenitrix" \
    2>/dev/null | grep '^live_' | tr '\n' ' '
  echo "(target: below 1 % of one core)"
  echo "the window at the end of live mode: $build/live_mode.ppm"
fi
