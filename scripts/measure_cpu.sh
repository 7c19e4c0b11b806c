#!/usr/bin/env bash
# Measures how much CPU the editor's window takes under Xvfb (no GPU), at scale 3:
# once idle, and once while the pointer moves over the window. Prints each as a
# percentage of one core, for the program and for the X server.
#
#   scripts/measure_cpu.sh [--seconds N] [--shot FILE.png] [--display N]
#                          [--open KEY]... [--type TEXT]... [--click X,Y]... [--title]
#   scripts/measure_cpu.sh --all [--seconds N] [--shots DIR] [--display N]
#
# Without --all it measures one screen, the editor screen unless the steps lead
# elsewhere: --open KEY presses a key (an xdotool key name: F1 for the help, F7 for the
# font editor, space for the palette editor), --type TEXT types the text, --click X,Y
# clicks the left button at pixel X,Y of the emulated screen; the steps run in the order
# given, each followed by a second for the program to answer. --title leaves the title
# picture standing, with its pulsing colour, and measures it; no key closes it then.
#
# --all measures every screen in turn, each in a fresh start of the program in a folder
# of its own, with the files that screen needs (two object files of four objects each,
# made by the program's own import, and a PCX picture made by its own convert), and
# prints one Markdown table. --shots DIR keeps a screenshot of each screen there, named
# after it, to check that the steps reached it.
#
# --display takes that X display number instead of the first free one from 90 on. The
# program is taken from build/ (or from $VGASPRITE_BUILD); it runs in a temporary
# directory with the shipped dorn.pcp.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VGASPRITE_BUILD:-$root/build}"
seconds=10
scale=3
shot=""
shots=""
display_number=""
steps=()
keep_title=0
all=0

usage() {
  echo "usage: $0 [--seconds N] [--shot FILE.png] [--display N] [--open KEY]... [--type TEXT]... [--click X,Y]... [--title]" >&2
  echo "       $0 --all [--seconds N] [--shots DIR] [--display N]" >&2
  exit 2
}

while [ "$#" -gt 0 ]; do
  [ "$#" -ge 2 ] || case "$1" in --title | --all) ;; *) usage ;; esac
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --shot) shot="$2"; shift 2 ;;
    --shots) shots="$2"; shift 2 ;;
    --display) display_number="$2"; shift 2 ;;
    --open) steps+=("key:$2"); shift 2 ;;
    --type) steps+=("type:$2"); shift 2 ;;
    --click) steps+=("click:$2"); shift 2 ;;
    --title) keep_title=1; shift ;;
    --all) all=1; shift ;;
    *) usage ;;
  esac
done
if [ "$keep_title" -eq 1 ] && [ "${#steps[@]}" -gt 0 ]; then
  echo "$0: --title keeps the title standing; a key or a click would close it" >&2
  exit 2
fi
if [ "$all" -eq 1 ] && { [ "$keep_title" -eq 1 ] || [ "${#steps[@]}" -gt 0 ] || [ -n "$shot" ]; }; then
  echo "$0: --all takes its own steps; only --seconds, --shots and --display go with it" >&2
  exit 2
fi

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed" >&2; exit 2; }
done
[ -x "$build/vgasprite" ] || { echo "$0: no $build/vgasprite; build it first" >&2; exit 2; }

# shellcheck source=scripts/xvfb_session.sh
. "$root/scripts/xvfb_session.sh"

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
window=""

stop_program() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  program_pid=""
}

cleanup() {
  stop_program
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

[ -n "$display_number" ] || display_number="$(free_display)"
start_xvfb "$display_number" "$work/xvfb.log"

# Starts the program in the folder and waits for its window. Without a window manager
# the keyboard follows the pointer, so the pointer goes over the window first. A key
# closes the title, unless the title is to be measured (keep_title 1).
start_program() {
  local folder="$1" keep="$2"
  cp "$build/dorn.pcp" "$folder/"
  (cd "$folder" && SDL_AUDIODRIVER=dummy exec "$build/vgasprite" --scale "$scale") \
    >"$folder/program.log" 2>&1 &
  program_pid=$!
  if ! wait_for_window; then
    echo "$0: the window did not appear" >&2
    cat "$folder/program.log" >&2
    exit 1
  fi
  xdotool mousemove --window "$window" 480 300
  sleep 2
  if [ "$keep" -eq 0 ]; then
    xdotool key x
    sleep 1
  fi
}

# Runs the steps (key:NAME, type:TEXT, click:X,Y), a second each.
run_steps() {
  local step spot
  for step in "$@"; do
    case "$step" in
      key:*) xdotool key "${step#key:}" ;;
      type:*) xdotool type --delay 60 "${step#type:}" ;;
      click:*)
        spot="${step#click:}"
        xdotool mousemove --window "$window" $((${spot%,*} * scale + 1)) $((${spot#*,} * scale + 1)) click 1
        ;;
    esac
    sleep 1
  done
}

# Prints the CPU use of both processes over the interval while the command runs, as
# "program Xvfb seconds".
measure() {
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
    -v hz="$(getconf CLK_TCK)" -v ns="$elapsed_ns" 'BEGIN {
      s = ns / 1e9
      printf "%.2f %.2f %.1f\n", 100 * p / hz / s, 100 * x / hz / s, s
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

take_shot() {
  local file="$1"
  xdotool mousemove --window "$window" 480 300
  sleep 0.5
  if command -v import >/dev/null; then
    import -display "$DISPLAY" -window "$window" "$file"
  else
    xwd -id "$window" -display "$DISPLAY" | convert xwd:- "$file"
  fi
}

# --- One screen, as the options say ----------------------------------------------------

if [ "$all" -eq 0 ]; then
  folder="$work/run"
  mkdir "$folder"
  start_program "$folder" "$keep_title"
  run_steps ${steps[@]+"${steps[@]}"}
  screen=""
  [ "$keep_title" -eq 1 ] && screen=", the title picture"
  [ "${#steps[@]}" -gt 0 ] && screen=", after ${steps[*]}"
  echo "vgasprite --scale $scale under Xvfb $DISPLAY$screen"
  read -r p x s <<<"$(measure idle)"
  printf "%-22s program %5.2f %%   Xvfb %5.2f %%   (%.1f s)\n" "idle" "$p" "$x" "$s"
  read -r p x s <<<"$(measure moving)"
  printf "%-22s program %5.2f %%   Xvfb %5.2f %%   (%.1f s)\n" "pointer moving" "$p" "$x" "$s"
  if [ -n "$shot" ]; then
    take_shot "$shot"
    echo "screenshot: $shot"
  fi
  exit 0
fi

# --- Every screen ----------------------------------------------------------------------

# The fixtures, made once by the program's own import and convert from indexed PNGs
# written here: a sheet of four 16 x 16 objects, imported into two object files, and a
# picture of 320 x 200 in coloured blocks, converted into a PCX.
fixtures="$work/fixtures"
mkdir "$fixtures"
python3 - "$fixtures" <<'EOF'
import struct, sys, zlib

def write_png(path, width, height, pixel, palette):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(pixel(x, y) for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", bytes(palette)) +
                   chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

folder = sys.argv[1]
write_png(f"{folder}/sheet.png", 64, 16,
          lambda x, y: 9 * (1 + x // 16) if 2 <= x % 16 < 14 and 2 <= y < 14 else 0,
          [v for i in range(256) for v in ((i * 37) % 256, (i * 91) % 256, (i * 53) % 256)])
write_png(f"{folder}/view.png", 320, 200, lambda x, y: ((x // 20) * 16 + y // 25) % 256,
          [v for i in range(256) for v in ((i * 16) % 256, (i // 16) * 16, 255 - i)])
EOF
"$build/vgasprite" import "$fixtures/sheet.png" "$fixtures/HERO.Z4" --size 16x16 >/dev/null
cp "$fixtures/HERO.Z4" "$fixtures/TILES.Z4"
"$build/vgasprite" convert "$fixtures/view.png" "$fixtures/VIEW.pcx" >/dev/null

# Places of the emulated screen.
exit_item="click:215,20"
load_item="click:260,20"
save_item="click:260,35"
anim_item="click:260,67"
play_item="click:40,12"
fastest_wait="click:137,28"
# LOAD with one object file in the folder asks for its name.
load_hero=("$load_item" "type:hero" "key:Return")
load_view=("key:F8" "type:view" "key:Return")

# NAME|FILES|TITLE|STEPS (steps apart by spaces; FILES: none, one, two or pcx).
screens=(
  "editor|none|0|"
  "title picture|none|1|"
  "palette editor (Space)|none|0|key:space"
  "font editor (F7)|none|0|key:F7"
  "help (F1)|none|0|key:F1"
  "picture view (F8, then J)|pcx|0|${load_view[*]} key:j"
  "take screen (F8, then F9)|pcx|0|${load_view[*]} key:F9"
  "file list (LOAD)|two|0|$load_item"
  "name entry (SAVE)|none|0|$save_item"
  "EXIT question|none|0|$exit_item"
  "animation stopped|one|0|${load_hero[*]} $anim_item"
  "animation playing, wait 5|one|0|${load_hero[*]} $anim_item $play_item"
  "animation playing, wait 0|one|0|${load_hero[*]} $anim_item $play_item $fastest_wait"
  "exit picture|none|0|$exit_item key:y"
)

[ -z "$shots" ] || mkdir -p "$shots"
echo "vgasprite --scale $scale under Xvfb $DISPLAY, $seconds s each, % of one core"
echo
echo "| screen | program idle % | program moving % | Xvfb idle % | Xvfb moving % |"
echo "|---|---:|---:|---:|---:|"
index=0
for entry in "${screens[@]}"; do
  IFS='|' read -r name files title step_text <<<"$entry"
  index=$((index + 1))
  folder="$work/screen-$index"
  mkdir "$folder"
  case "$files" in
    one) cp "$fixtures/HERO.Z4" "$folder/" ;;
    two) cp "$fixtures/HERO.Z4" "$fixtures/TILES.Z4" "$folder/" ;;
    pcx) cp "$fixtures/VIEW.pcx" "$folder/" ;;
  esac
  start_program "$folder" "$title"
  read -r -a screen_steps <<<"$step_text"
  run_steps ${screen_steps[@]+"${screen_steps[@]}"}
  read -r idle_program idle_xvfb _ <<<"$(measure idle)"
  read -r moving_program moving_xvfb _ <<<"$(measure moving)"
  if [ -n "$shots" ]; then
    slug="$(printf '%02d-%s' "$index" "$name" | tr -c 'A-Za-z0-9\n-' '-' | tr -s '-' | sed 's/-$//')"
    take_shot "$shots/$slug.png"
  fi
  stop_program
  echo "| $name | $idle_program | $moving_program | $idle_xvfb | $moving_xvfb |"
done
