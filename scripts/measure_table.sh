#!/usr/bin/env bash
# The year a user waits for: `zenitrix table` over 2021 at one-minute steps with --kronos
# (525,601 rows, about 230 MB of CSV) on one job and on two, the two taking turns
# REPETITIONS times (default 7); prints every run and the medians of the wall-clock time,
# the largest peak resident set and the speed-up. The output file is removed before
# each run, so every run writes a new file and syncs it before putting it in place.
#
# Usage: scripts/measure_table.sh [REPETITIONS [FOLDER]]
#   FOLDER (default: a new folder under /tmp) receives the CSV; a tmpfs such as
#   /dev/shm leaves the disk out of the figures.
# Builds build/perf in Release first; ZX_MEASURE_BUILD_DIR replaces build/perf.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
repetitions=${1:-7}
build=${ZX_MEASURE_BUILD_DIR:-$root/build/perf}
if ! [[ $repetitions =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [REPETITIONS [FOLDER]]  (REPETITIONS a whole number above 0)" >&2
  exit 2
fi
own_folder=
folder=${2:-}
if [ -z "$folder" ]; then
  folder=$(mktemp -d /tmp/zx_measure_table.XXXXXX)
  own_folder=$folder
fi
times=$(mktemp /tmp/zx_measure_table_times.XXXXXX)
cleanup() {
  rm -f "$times" "$folder/year.csv"
  [ -z "$own_folder" ] || rmdir "$own_folder"
}
trap cleanup EXIT

bash "$root/scripts/deps.sh" test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target zenitrix -j"$(nproc)" >/dev/null

for ((i = 1; i <= repetitions; i++)); do
  for jobs in 1 2; do
    rm -f "$folder/year.csv"
    /usr/bin/time -f "$jobs %e %U %S %M" -a -o "$times" \
      "$build/bin/zenitrix" table --from 2021-01-01T00:00:00 --to 2022-01-01T00:00:00 \
      --step 1m --kronos --jobs "$jobs" --output "$folder/year.csv"
  done
done

awk '
  { wall[$1, ++n[$1]] = $2; if ($5 > rss[$1]) rss[$1] = $5
    printf "jobs %s: %s s wall, %s s user, %s s system, %.1f MiB peak\n", $1, $2, $3, $4, $5 / 1024 }
  function median(j,    k, m, i, t, v) {
    m = n[j]
    for (i = 1; i <= m; i++) v[i] = wall[j, i]
    for (i = 1; i <= m; i++) for (k = i + 1; k <= m; k++) if (v[k] < v[i]) { t = v[i]; v[i] = v[k]; v[k] = t }
    return m % 2 ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
  }
  END {
    one = median(1); two = median(2)
    printf "median: --jobs 1 %.2f s, --jobs 2 %.2f s, speed-up %.2f; peak RSS %.1f / %.1f MiB\n",
           one, two, one / two, rss[1] / 1024, rss[2] / 1024
  }' "$times"
