#!/usr/bin/env bash
# Measures how much CPU the editor's window takes under Xvfb (no GPU), at scale 3:
# once idle on the editor screen, where the palette mark pulses every frame, and once
# while the pointer moves over the window. Prints each as a percentage of one core,
# for the program and for the X server.
#
#   scripts/measure_cpu.sh [--seconds N] [--shot FILE.png] [--display N] [--open KEY]
#                          [--click X,Y]... [--title]
#
# --open KEY presses the key (an xdotool key name, F1 for the help, F7 for the font
# editor) and --click a left click at pixel X,Y of the emulated screen, each followed by
# a second for the program to answer, before measuring, so that the figures are those of
# that screen. --display takes that X display number instead of the first free one from
# 90 on. --title leaves the title picture standing, with its pulsing colour, and measures
# it; no key closes it then.
#
# The program is taken from build/ (or from $VGASPRITE_BUILD); it runs in a temporary
# directory with the shipped dorn.pcp.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VGASPRITE_BUILD:-$root/build}"
seconds=10
scale=3
shot=""
display_number=""
clicks=()
open_key=""
keep_title=0

while [ "$#" -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --shot) shot="$2"; shift 2 ;;
    --display) display_number="$2"; shift 2 ;;
    --open) open_key="$2"; shift 2 ;;
    --click) clicks+=("$2"); shift 2 ;;
    --title) keep_title=1; shift ;;
    *) echo "usage: $0 [--seconds N] [--shot FILE.png] [--display N] [--open KEY] [--click X,Y]... [--title]" >&2; exit 2 ;;
  esac
done
if [ "$keep_title" -eq 1 ] && { [ -n "$open_key" ] || [ "${#clicks[@]}" -gt 0 ]; }; then
  echo "$0: --title keeps the title standing; a key or a click would close it" >&2
  exit 2
fi

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed" >&2; exit 2; }
done
[ -x "$build/vgasprite" ] || { echo "$0: no $build/vgasprite; build it first" >&2; exit 2; }

free_display() {
  local n
  for n in $(seq 90 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      echo "$n"
      return
    fi
  done
  echo "$0: no free X display" >&2
  exit 1
}

# utime + stime of a process in clock ticks.
cpu_ticks() {
  sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

now_ns() {
  date +%s%N
}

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

[ -n "$display_number" ] || display_number="$(free_display)"
export DISPLAY=":$display_number"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display_number" ] && break
  sleep 0.1
done

cp "$build/dorn.pcp" "$work/"
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$build/vgasprite" --scale "$scale") >"$work/program.log" 2>&1 &
program_pid=$!

window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '^vgasprite$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "$0: the window did not appear" >&2
  cat "$work/program.log" >&2
  exit 1
fi

# Without a window manager the keyboard follows the pointer. A key closes the title,
# unless the title is to be measured.
xdotool mousemove --window "$window" 480 300
sleep 2
if [ "$keep_title" -eq 0 ]; then
  xdotool key x
  sleep 1
fi
if [ -n "$open_key" ]; then
  xdotool key "$open_key"
  sleep 1
fi

for spot in ${clicks[@]+"${clicks[@]}"}; do
  xdotool mousemove --window "$window" $((${spot%,*} * scale + 1)) $((${spot#*,} * scale + 1)) click 1
  sleep 1
done

# Prints the CPU use of both processes over the interval while the command runs.
measure() {
  local label="$1"
  shift
  local program_before xvfb_before start
  program_before="$(cpu_ticks "$program_pid")"
  xvfb_before="$(cpu_ticks "$xvfb_pid")"
  start="$(now_ns)"
  "$@"
  local elapsed_ns=$(($(now_ns) - start))
  local program_after xvfb_after
  program_after="$(cpu_ticks "$program_pid")"
  xvfb_after="$(cpu_ticks "$xvfb_pid")"
  awk -v p="$((program_after - program_before))" -v x="$((xvfb_after - xvfb_before))" \
    -v hz="$(getconf CLK_TCK)" -v ns="$elapsed_ns" -v label="$label" 'BEGIN {
      s = ns / 1e9
      printf "%-22s program %5.2f %%   Xvfb %5.2f %%   (%.1f s)\n", label, 100 * p / hz / s, 100 * x / hz / s, s
    }'
}

idle() {
  sleep "$seconds"
}

# The pointer sweeps across the zoom area and the menu, about 50 moves a second.
moving() {
  local end=$(($(date +%s) + seconds))
  local x=60
  while [ "$(date +%s)" -lt "$end" ]; do
    xdotool mousemove --window "$window" "$x" $((150 + x / 4))
    x=$(((x + 7) % 900 + 30))
    sleep 0.02
  done
}

screen=""
[ "$keep_title" -eq 1 ] && screen=", the title picture"
echo "vgasprite --scale 3 under Xvfb $DISPLAY$screen${open_key:+, after the key $open_key}"
measure "idle" idle
measure "pointer moving" moving

if [ -n "$shot" ]; then
  xdotool mousemove --window "$window" 480 300
  sleep 0.5
  if command -v import >/dev/null; then
    import -display "$DISPLAY" -window root "$shot"
  else
    xwd -root -display "$DISPLAY" | convert xwd:- "$shot"
  fi
  echo "screenshot: $shot"
fi
