#!/bin/bash
# Measures what the windowed program costs on a virtual X server: the share
# of one core it takes while the title animates, while a time-lapse runs at
# each increment of MEASURE_INCREMENTS (hh:mm, default 00:10 06:00 23:59: up
# to a day a frame) and while the clock mode idles, and how long it takes to
# show its first frame.
#
#   tools/measure-window.sh build/apps/lunarcalc [seconds per mode]
#
# Needs Xvfb, xdotool, xwininfo, a C compiler and the Xlib headers (libx11-dev).
set -euo pipefail

program=$(realpath "${1:?usage: $0 path/to/lunarcalc [seconds]}")
seconds=${2:-5}
display_number=${MEASURE_DISPLAY:-77}
export DISPLAY=":$display_number" SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY

work=$(mktemp -d)
server=
app=
cleanup() {
  [[ -n $app ]] && kill "$app" 2>/dev/null || true
  [[ -n $server ]] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 1280x1024x24 -noreset -nolisten tcp 2>"$work/xvfb.txt" &
server=$!
for _ in $(seq 100); do
  xwininfo -root >/dev/null 2>&1 && break
  sleep 0.05
done

ticks_per_second=$(getconf CLK_TCK)
# utime + stime of the program, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
# Share of one core over the given seconds, in per cent.
cpu_share() {
  local before after
  before=$(cpu_ticks)
  sleep "$1"
  after=$(cpu_ticks)
  awk -v d=$((after - before)) -v s="$1" -v hz="$ticks_per_second" 'BEGIN { printf "%.2f", 100 * d / hz / s }'
}
now_ms() { date +%s%3N; }

# A 1x1 image of the screen's centre a millisecond apart: the title's
# background is not black, so the first lit pixel is the first frame.
cc -O2 "$(dirname "$0")/measure/first_pixel.c" -o "$work/first_pixel" -lX11
printf '0,"Greenwich"\r\n' >"$work/MARELO.DAT"
cd "$work"
start=$(now_ms)
"$program" >"$work/out.txt" 2>"$work/err.txt" &
app=$!
first=$("$work/first_pixel" "$start")
echo "first frame:          ${first} ms after start"

sleep 0.5
echo "title animation:      $(cpu_share "$seconds") % of a core"

xdotool key space
sleep 1
# F4 stops a running time-lapse and opens its dialog again.
for increment in ${MEASURE_INCREMENTS:-00:10 06:00 23:59}; do
  xdotool key F4
  sleep 0.5
  xdotool type --delay 50 "$increment"
  xdotool key Return
  sleep 1
  echo "time-lapse by $increment: $(cpu_share "$seconds") % of a core"
done

# A function key stops the time-lapse and opens its dialog; Esc leaves that.
xdotool key F4
sleep 0.5
xdotool key Escape
sleep 1
echo "clock mode, idle:     $(cpu_share "$seconds") % of a core"

xdotool key Escape
for _ in $(seq 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.05
done
wait "$app" || true
app=
