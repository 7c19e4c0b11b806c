#!/usr/bin/env bash
# vgasprite convert of a PCX picture to PNG beside ImageMagick's convert on the same job,
# as whole processes: the two run in turn, A B A B ..., and the ratio is taken pair by
# pair, so that a change of the machine's speed during the runs moves both alike. Prints
# the median time of each and the median of the ratios.
#
#   bench/convert_beside_imagemagick.sh BUILD_DIR [PAIRS]     (default 101 pairs)
#
# BUILD_DIR is a Release build (its dorn.pcp becomes the picture, as the editor's export
# writes a PCX); ImageMagick's convert must be installed.
set -euo pipefail
export LC_ALL=C  # EPOCHREALTIME with a decimal point

build="$(cd "${1:?usage: $0 BUILD_DIR [PAIRS]}" && pwd)"
pairs="${2:-101}"
work="$(mktemp -d /tmp/vgasprite-convert-bench-XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/vgasprite" convert "$build/dorn.pcp" picture.png
"$build/vgasprite" convert picture.png picture.pcx

seconds() {
  local start="$EPOCHREALTIME"
  "$@" >/dev/null 2>&1
  local end="$EPOCHREALTIME"
  awk -v end="$end" -v start="$start" 'BEGIN { print end - start }'
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

: >ours
: >theirs
: >ratios
for _ in 1 2 3; do  # warm-up: files and libraries in the page cache
  "$build/vgasprite" convert picture.pcx ours.png
  convert picture.pcx theirs.png
done
for _ in $(seq "$pairs"); do
  a="$(seconds "$build/vgasprite" convert picture.pcx ours.png)"
  b="$(seconds convert picture.pcx theirs.png)"
  echo "$a" >>ours
  echo "$b" >>theirs
  awk -v a="$a" -v b="$b" 'BEGIN { print a / b }' >>ratios
done
printf 'vgasprite convert   median %.2f ms\n' "$(median <ours | awk '{ print $1 * 1000 }')"
printf 'ImageMagick convert median %.2f ms\n' "$(median <theirs | awk '{ print $1 * 1000 }')"
printf 'ratio, pair by pair median %.3f (%s pairs)\n' "$(median <ratios)" "$pairs"
