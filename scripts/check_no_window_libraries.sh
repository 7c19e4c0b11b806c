#!/usr/bin/env bash
# Runs each subcommand and the headless host with the dynamic loader telling every file
# it opens, and fails when any of them loads a library of the window or the sound
# (SDL, X11, Wayland, ALSA, PulseAudio): those come in only with a window.
#
#   scripts/check_no_window_libraries.sh VGASPRITE EXIT_PICTURE.pcp
set -euo pipefail

binary="$(realpath "${1:?usage: $0 VGASPRITE EXIT_PICTURE.pcp}")"
exit_picture="$(realpath "${2:?usage: $0 VGASPRITE EXIT_PICTURE.pcp}")"
work="$(mktemp -d /tmp/vgasprite-libraries-XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"

loaded() {
  if ! LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" "$binary" "$@" >/dev/null; then
    echo "vgasprite $* failed" >&2
    exit 1
  fi
  cat "$work"/ld.*
  rm -f "$work"/ld.*
}

# A Z4 file of one object of 16 x 16 in colour 1, and the exit picture, to work on.
{
  printf '\000\252\001'
  head -c 256 /dev/zero | tr '\000' '\001'
  printf '\253\001\000\002\001\000\000'
  head -c 768 /dev/zero
} >one.Z4
cp "$exit_picture" exit.pcp
printf 'frames 5\nshot screen.png\n' >run.script
runs=(
  "--headless --script run.script"
  "convert exit.pcp picture.png"
  "convert picture.png picture.pcx"
  "convert picture.pcx again.png"
  "export one.Z4 sheet.png --data sheet.json --format aseprite"
  "export one.Z4 one.aseprite"
  "export one.Z4 one.gif"
  "import one.aseprite back.Z4"
  "import sheet.png sheet.Z4 --size 16x16"
  "info picture.pcx one.Z4"
  "--help"
)
status=0
for words in "${runs[@]}"; do
  # shellcheck disable=SC2086
  libraries="$(loaded $words)"
  found="$(grep -oE 'file=[^ ]*(SDL|X11|xcb|wayland|asound|pulse)[^ ]*' <<<"$libraries" | sort -u || true)"
  if [ -n "$found" ]; then
    echo "vgasprite $words loads $(tr '\n' ' ' <<<"$found")" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "No subcommand and no headless run loads a window or sound library"
exit "$status"
