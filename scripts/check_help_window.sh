#!/usr/bin/env bash
# Checks the help viewer's mouse scrolling in a real window under Xvfb: xdotool moves
# the pointer, and the window's picture tells how far the help has scrolled. A still
# mouse must scroll nothing, each movement one line, and a flick (many motion events
# within one frame) one line too.
#
#   scripts/check_help_window.sh [--display N]
#
# The program is taken from build/ (or from $VGASPRITE_BUILD). The pages to compare
# with are drawn first by the same program in its headless mode. Exits 1 when a step
# shows another line than it should.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VGASPRITE_BUILD:-$root/build}"
display_number=""

while [ "$#" -gt 0 ]; do
  case "$1" in
    --display) display_number="$2"; shift 2 ;;
    *) echo "usage: $0 [--display N]" >&2; exit 2 ;;
  esac
done

for tool in Xvfb xdotool import compare convert; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed" >&2; exit 2; }
done
[ -x "$build/vgasprite" ] || { echo "$0: no $build/vgasprite; build it first" >&2; exit 2; }

# shellcheck source=scripts/xvfb_session.sh
. "$root/scripts/xvfb_session.sh"
[ -n "$display_number" ] || display_number="$(free_display)"

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$build/dorn.pcp" "$work/"

# The help at the first lines 0..5, as the headless program draws it. A key closes the
# title picture first, here and in the window.
pages=5
{
  echo "key Enter"
  echo "frames 5"
  echo "key F1"
  echo "frames 3"
  echo "shot $work/page0.png"
  for p in $(seq 1 "$pages"); do
    echo "key Down"
    echo "frames 2"
    echo "shot $work/page$p.png"
  done
} >"$work/pages.txt"
(cd "$work" && "$build/vgasprite" --headless --script pages.txt)

start_xvfb "$display_number" "$work/xvfb.log"

(cd "$work" && SDL_AUDIODRIVER=dummy exec "$build/vgasprite" --scale 3) >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_window || { echo "$0: the window did not appear" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"

# The first line shown, read from the window's picture; "none" when no page matches.
shown_position() {
  import -display "$DISPLAY" -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$work/window.png"
  convert "$work/window.png" -sample '320x200!' "$work/window_small.png"
  for p in $(seq 0 "$pages"); do
    if [ "$(compare -metric AE "$work/window_small.png" "$work/page$p.png" null: 2>&1)" = 0 ]; then
      echo "$p"
      return
    fi
  done
  echo none
}

failures=0
expect() {
  local label="$1" wanted="$2" shown
  shown="$(shown_position)"
  if [ "$shown" = "$wanted" ]; then
    printf '%-34s line %s  ok\n' "$label" "$shown"
  else
    printf '%-34s line %s, expected %s  FAILED\n' "$label" "$shown" "$wanted"
    failures=$((failures + 1))
  fi
}

# Without a window manager the keyboard follows the pointer.
xdotool mousemove --window "$window" 480 300
sleep 2
xdotool key x
sleep 1
xdotool key F1
sleep 1
expect "opened" 0
sleep 2
expect "the mouse still for 2 s" 0
xdotool mousemove_relative 0 30
sleep 0.5
expect "one movement down" 1
flick=()
for _ in $(seq 20); do flick+=(mousemove_relative 0 4); done
xdotool "${flick[@]}"
sleep 0.5
expect "a flick of 20 motion events" 2
sleep 2
expect "the mouse still for 2 s" 2
xdotool mousemove_relative -- 0 -40
sleep 0.5
expect "one movement up" 1
xdotool mousemove_relative 60 0
sleep 0.5
expect "a movement sideways" 1
for _ in 1 2 3; do
  xdotool mousemove_relative 0 20
  sleep 0.3
done
expect "three movements down" 4

[ "$failures" -eq 0 ]
