#!/usr/bin/env bash
# The window on a real X server (Xvfb), used as people use it while live mode runs:
# selecting and dragging text in the report, the context menu, typing into the report.
# Afterwards the program must still run, answer, and show a report of the present moment.
# Usage: live_mode_under_x.sh PROGRAM. Exits 77 (skipped) where Xvfb, xdotool or xclip is
# missing.
set -euo pipefail
program=$1
for tool in Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses; Xvfb tells it on the descriptor given to -displayfd.
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"

env -u QT_QPA_PLATFORM TZ=UTC LC_ALL=de_DE.UTF-8 XDG_RUNTIME_DIR="$work" "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
window=$(timeout 60 xdotool search --sync --name '^Galaktische Koordinaten$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y of the client area

click() { xdotool mousemove $((X + $1)) $((Y + $2)) click "${3:-1}"; }
alive() {
  kill -0 "$program_pid" 2>/dev/null && return
  echo "FAILED: the program ended during: $1"
  cat "$work/program.log"
  exit 1
}

click 188 412        # "Berechnung"
click 136 344        # "Aktualisieren"
sleep 0.7
# Each round: select a line of the report, press on the selection and drag it away, then
# the context menu; about half a second a round, so ticks come in the middle of each.
for round in $(seq 8); do
  line_y=$((30 + 15 * (round % 6)))
  xdotool mousemove $((X + 330)) $((Y + line_y)) click --repeat 3 --delay 80 1
  xdotool mousemove $((X + 340)) $((Y + line_y)) mousedown 1
  sleep 0.1
  xdotool mousemove $((X + 360)) $((Y + line_y + 40)) sleep 0.2 mousemove $((X + 400)) $((Y + 300))
  sleep 0.2
  xdotool mouseup 1
  click 420 300 3
  sleep 0.2
  xdotool key Escape
  alive "round $round of dragging"
done
click 420 560
xdotool type --delay 50 "Notiz"
sleep 1.2
alive "typing into the report"

# The report's time, copied through the clipboard (which also shows the window answers),
# and how many seconds it is behind the clock. A loaded machine may take a while to
# answer the keys, so the copy is tried for up to ten seconds.
report_time() {
  local report shown now h m s
  for _ in $(seq 20); do
    click 420 300
    xdotool key ctrl+a ctrl+c
    sleep 0.5
    report=$(timeout 10 xclip -o -selection clipboard 2>/dev/null || true)
    shown=$(printf '%s\n' "$report" |
      sed -n 's/^Weltzeit[[:space:]]*\([0-9][0-9]:[0-9][0-9]:[0-9][0-9]\).*/\1/p')
    [ -n "$shown" ] && break
  done
  if [ -z "$shown" ]; then
    echo "FAILED: no Weltzeit line in the report:" >&2
    printf '%s\n' "$report" >&2
    exit 1
  fi
  now=$(date -u +%s)
  IFS=: read -r h m s <<<"$shown"
  echo "$shown $((((now - (10#$h * 3600 + 10#$m * 60 + 10#$s)) % 86400 + 86400) % 86400))"
}
read -r first _ <<<"$(report_time)"
# Ticks keep coming: the time moves on, and it is the clock's (a loaded machine may
# delay a tick or two).
second=$first
for _ in $(seq 10); do
  sleep 1
  read -r second second_late <<<"$(report_time)"
  [ "$second" != "$first" ] && break
done
alive "reading the report"
if [ "$first" = "$second" ] || ((second_late > 10)); then
  echo "FAILED: the report does not follow the clock: $first, then $second ($second_late s behind)"
  exit 1
fi
echo "ok: alive after dragging, menus and typing; report at $first, then $second ($second_late s behind)"
