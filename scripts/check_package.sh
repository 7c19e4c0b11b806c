#!/usr/bin/env bash
# Builds the Debian package of a build tree, checks its fields and files (the description
# as `apt show` prints it, the copyright file, the man page filled in for /usr and this
# release), unpacks it into a clean directory tree and runs the program from there:
# --help, info on its own exit picture, a start in an empty folder, and a window on SDL's
# dummy driver through the window module, which the executable itself does not link. The
# desktop entry validates, and with the tree's databases made as the package's postinst
# makes them, xdg-mime names the type of a Z4 file and opens it, and a PCX picture, with
# the desktop entry.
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

fail() {
  echo "$*" >&2
  exit 1
}

# The long description is one paragraph: each line after the summary begins with one
# space; two would make `apt show` print it verbatim, as a line of its own.
description="$(dpkg-deb --field "$package" Description)"
[ "$(wc -l <<<"$description")" -gt 1 ] || fail "the package has no long description"
if tail -n +2 <<<"$description" | grep -qv '^ [^ ]'; then
  fail "a line of the description does not run on: $(tail -n +2 <<<"$description" | grep -v '^ [^ ]' | head -n 1)"
fi

root="$work/root"
dpkg -x "$package" "$root"
for file in usr/bin/vgasprite usr/lib/vgasprite/vgasprite-window.so usr/share/vgasprite/dorn.pcp \
  usr/share/applications/vgasprite.desktop usr/share/mime/packages/vgasprite.xml \
  usr/share/man/man1/vgasprite.1.gz usr/share/doc/vgasprite/copyright \
  usr/share/icons/hicolor/scalable/apps/vgasprite.svg \
  usr/share/icons/hicolor/48x48/apps/vgasprite.png \
  usr/share/icons/hicolor/256x256/apps/vgasprite.png; do
  [ -f "$root/$file" ] || { echo "the package lacks /$file" >&2; exit 1; }
done
grep -q '^Exec=vgasprite %f$' "$root/usr/share/applications/vgasprite.desktop"
head -n 1 "$root/usr/share/doc/vgasprite/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable format"

# The man page: this release's date and version, the share folder of /usr, the window's
# options and keys, nothing left unfilled.
version="$(dpkg-deb --field "$package" Version)"
release_date="$(sed -n 's/^set(CPACK_VGASPRITE_RELEASE_DATE "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
[ -n "$release_date" ] || fail "CPackConfig.cmake names no release date"
man_page="$work/vgasprite.1"
gzip -dc "$root/usr/share/man/man1/vgasprite.1.gz" >"$man_page"
grep -qxF ".TH VGASPRITE 1 \"$release_date\" \"vgasprite $version\" \"User Commands\"" "$man_page" ||
  fail "the man page's title line is not of $release_date and $version: $(grep '^\.TH' "$man_page")"
for text in '.I /usr/share/vgasprite/dorn.pcp' '\-\-capture' '\-\-verbose' 'Ctrl+F10'; do
  grep -qF -- "$text" "$man_page" || fail "the man page lacks $text"
done
if grep -q '@[A-Z_]*@' "$man_page"; then fail "the man page has unfilled names"; fi
if command -v groff >/dev/null; then
  warnings="$(groff -man -Tascii -ww -z "$man_page" 2>&1)"
  [ -z "$warnings" ] || fail "groff warns of the man page: $warnings"
fi

# The maintainer scripts are there and run the two updates, as Debian packages do.
control="$work/control"
dpkg-deb --control "$package" "$control"
for script in postinst postrm; do
  [ -x "$control/$script" ] || { echo "the package has no $script" >&2; exit 1; }
  for update in update-mime-database update-desktop-database; do
    grep -q "$update" "$control/$script" ||
      { echo "the $script does not run $update" >&2; exit 1; }
  done
done

desktop-file-validate "$root/usr/share/applications/vgasprite.desktop"
# The tree's own databases, as the postinst makes them under /usr; xdg-mime asks them
# through GIO, as a GNOME desktop would.
XDG_DATA_DIRS="$root/usr/share:/usr/share" update-mime-database "$root/usr/share/mime"
update-desktop-database -q "$root/usr/share/applications"
mkdir "$work/home" "$work/files"
printf 'objects' >"$work/files/HERO.Z4"
cp "$root/usr/share/vgasprite/dorn.pcp" "$work/files/hero.z4"
query() {
  env XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$work/home" XDG_CONFIG_HOME="$work/home" \
    XDG_CONFIG_DIRS="$work/home" XDG_DATA_DIRS="$root/usr/share:/usr/share" xdg-mime "$@"
}
for file in HERO.Z4 hero.z4; do
  type="$(query query filetype "$work/files/$file")"
  [ "$type" = application/x-vgasprite-objects ] ||
    { echo "xdg-mime gives $file the type '$type'" >&2; exit 1; }
done
for type in application/x-vgasprite-objects image/x-pcx; do
  application="$(query query default "$type")"
  [ "$application" = vgasprite.desktop ] ||
    { echo "xdg-mime opens $type with '$application', not vgasprite.desktop" >&2; exit 1; }
done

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
