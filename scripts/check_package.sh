#!/usr/bin/env bash
# Builds the Debian package of a build tree, unpacks it into a clean directory tree and
# runs the program from there: --help, info on its own exit picture, a headless run, and
# a window on SDL's dummy driver through the window module, which the executable itself
# does not link.
#
#   scripts/check_package.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)"
work="$(mktemp -d /tmp/vgasprite-package-XXXXXX)"
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
package="$(find "$work/out" -maxdepth 1 -name 'vgasprite_*.deb' | head -n 1)"
[ -n "$package" ] || { echo "no package was made" >&2; exit 1; }

fields="$(dpkg-deb --field "$package" Package Depends)"
for dependency in libsdl2 libpng libgif; do
  grep -q "$dependency" <<<"$fields" || { echo "the package does not depend on $dependency" >&2; exit 1; }
done

root="$work/root"
dpkg -x "$package" "$root"
for file in usr/bin/vgasprite usr/lib/vgasprite/vgasprite-window.so usr/share/vgasprite/dorn.pcp \
  usr/share/applications/vgasprite.desktop usr/share/man/man1/vgasprite.1.gz \
  usr/share/icons/hicolor/scalable/apps/vgasprite.svg \
  usr/share/icons/hicolor/48x48/apps/vgasprite.png \
  usr/share/icons/hicolor/256x256/apps/vgasprite.png; do
  [ -f "$root/$file" ] || { echo "the package lacks /$file" >&2; exit 1; }
done
grep -q '^Exec=vgasprite$' "$root/usr/share/applications/vgasprite.desktop"

"$root/usr/bin/vgasprite" --help | grep -q '^Usage: vgasprite'
"$root/usr/bin/vgasprite" info "$root/usr/share/vgasprite/dorn.pcp" | grep -q 'unpacks in place'
# Started in an empty directory, the editor finds its exit picture where it is installed.
mkdir "$work/empty"
printf 'frames 10\nshot screen.png\n' >"$work/empty/run.script"
(cd "$work/empty" && "$root/usr/bin/vgasprite" --headless --script run.script)
[ -f "$work/empty/screen.png" ] || { echo "the installed editor did not start" >&2; exit 1; }
# The window's libraries come with the module alone.
if readelf -d "$root/usr/bin/vgasprite" | grep -qE 'NEEDED.*(SDL|asound|pulse|X11)'; then
  echo "the executable links a window or sound library itself" >&2
  exit 1
fi
mkdir "$work/window"
(
  cd "$work/window"
  SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 SDL_AUDIODRIVER=dummy \
    "$root/usr/bin/vgasprite" --scale 1 >out.txt 2>err.txt &
  pid=$!
  for _ in $(seq 600); do [ -e SDL_window1-00000001.bmp ] && break; sleep 0.05; done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || true
)
[ -e "$work/window/SDL_window1-00000001.bmp" ] ||
  { echo "the installed editor opened no window:" >&2; cat "$work/window/err.txt" >&2; exit 1; }
echo "The package installs into a clean tree and runs: $(basename "$package")"
