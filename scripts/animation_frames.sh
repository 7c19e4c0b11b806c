#!/usr/bin/env bash
# Plays a bouncing ball of six 16 x 16 objects in the animation player, headless, and
# keeps twelve screenshots of the player's corner side by side in one PNG, to look at the
# motion frame by frame.
#
#   scripts/animation_frames.sh [OUT.png]      (doc/animation_player_frames.png)
#
# Needs python3 (it writes the objects as a Z4 file) and ImageMagick's convert; the
# program is taken from build/ (or $VGASPRITE_BUILD).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VGASPRITE_BUILD:-$root/build}"
out="$(realpath -m "${1:-$root/doc/animation_player_frames.png}")"
[ -x "$build/vgasprite" ] || { echo "$0: no $build/vgasprite; build it first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$build/dorn.pcp" "$work/"

# The ball: it falls, squashes on the ground and rises again. Its palette: black, the
# ball's red and yellow, the ground's green, and a light grey for everything else.
python3 - "$work/BALL.Z4" "$work/pal.pal" <<'PY'
import sys
palette = bytearray([48, 48, 48] * 256)
for entry, rgb in {0: (0, 0, 0), 2: (0, 42, 0), 40: (63, 0, 0), 44: (63, 63, 0)}.items():
    palette[entry * 3:entry * 3 + 3] = bytes(rgb)
open(sys.argv[2], "wb").write(palette)
heights = [4, 6, 9, 12, 9, 6]
records = bytearray()
for k, centre in enumerate(heights):
    rx, ry = (5, 3) if centre == 12 else (4, 4)
    pixels = bytearray(256)
    for y in range(16):
        for x in range(16):
            dx, dy = (x - 7.5) / rx, (y - centre) / ry
            if dx * dx + dy * dy <= 1:
                pixels[y * 16 + x] = 40 if dx + dy > -0.8 else 44
            if y == 15:
                pixels[y * 16 + x] = 2
    records += bytes([170, 1]) + pixels
used = len(records)
z4 = bytes([0]) + records + bytes([171, len(heights), 0, used & 255, used >> 8, 0, 0]) + palette
open(sys.argv[1], "wb").write(z4)
PY

{
  echo "key Enter"          # closes the title picture
  echo "frames 5"
  echo "click left 260 20"  # LOAD
  echo "ms 300"
  echo "type BALL"
  echo "key Enter"
  echo "ms 1500"
  echo "click left 260 67"  # ANIM
  echo "ms 500"
  echo "click left 40 12"   # PLAY
  echo "move 300 190"
  for i in $(seq -w 0 11); do
    echo "frames 6"
    echo "shot frame$i.png"
  done
} >"$work/ball.script"
(cd "$work" && "$build/vgasprite" --headless --script ball.script)

for i in $(seq -w 0 11); do
  convert "$work/frame$i.png" -crop 96x144+0+0 +repage -bordercolor gray40 -border 1 \
    "$work/corner$i.png"
done
convert "$work"/corner*.png +append -scale 200% "$out"
echo "$out"
