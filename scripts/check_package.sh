#!/usr/bin/env bash
# Builds the Debian package of a build tree, unpacks it into a clean directory tree and
# runs the program from there: --help, and info on its own exit picture.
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
for file in usr/bin/vgasprite usr/share/vgasprite/dorn.pcp \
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
echo "The package installs into a clean tree and runs: $(basename "$package")"
