#!/usr/bin/env bash
# Sets vgasprite up on a Debian 12 machine and then runs it or its tests.
#
#   ./setup.sh run [options]   installs what is missing, builds a Release build in build/
#                              and starts the editor in a window, in the current directory
#   ./setup.sh test            installs what is missing, builds the sanitizer build in
#                              build-test/ and the web build in build-web/, and runs every
#                              test suite (and the fuzz run), the page's in chromium too
#   ./setup.sh web [--build]   installs what is missing, builds the web page into
#                              build-web/site/ and serves it on http://127.0.0.1:8320/
#                              until Ctrl+C; with --build it only builds
#
# Packages are installed with apt-get, through sudo when not run as root, and only when
# some are missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libpng-dev libgif-dev libgtest-dev libgmock-dev libbenchmark-dev
  # The tests parse the sprite-sheet JSON with it; the package check unpacks a .deb.
  nlohmann-json3-dev dpkg-dev
  # The fuzz target is built with clang; its libFuzzer runtime is a package of its own.
  clang libclang-rt-14-dev
)
# Only the tests need these: they read our PCX files with ImageMagick as another program,
# load our sprite sheets in game engines in chromium (tests/engines, with node) and run
# the web page there (tests/browser); the package check validates the desktop entry and
# asks xdg-mime (through GIO) for the type of a Z4 file in the MIME database of the
# unpacked package.
test_packages=(imagemagick chromium shared-mime-info desktop-file-utils xdg-utils libglib2.0-bin)
# node and npm from Debian unless they are there already (a node from elsewhere brings its
# own npm, which Debian's npm package would clash with; Debian's emscripten brings
# Debian's node without npm).
if ! command -v node >/dev/null; then test_packages+=(nodejs); fi
if ! command -v npm >/dev/null; then test_packages+=(npm); fi
# The web build: Debian's emscripten, and python3 to serve the page.
web_packages=(emscripten python3)
web_port=8320

usage() {
  echo "usage: $0 run [vgasprite options] | test | web [--build]" >&2
  exit 2
}

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Installs those of the packages named (all of the list above when none are) that are
# missing.
install_missing_packages() {
  local missing=()
  local package
  local wanted=("$@")
  [ "${#wanted[@]}" -gt 0 ] || wanted=("${packages[@]}")
  for package in "${wanted[@]}"; do
    installed "$package" || missing+=("$package")
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return
  fi
  echo "Installing: ${missing[*]}"
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
}

# The web build wants the exit picture of a native build: made with the build given.
build_web() {
  local native="$1"
  ninja -C "$native" exit_picture
  # emscripten's optimizer needs Debian's node-acorn, which a node of its own does not find.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVGASPRITE_EXIT_PICTURE="$native/dorn.pcp" >/dev/null
  ninja -C "$root/build-web"
}

run_web() {
  local only_build="$1"
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
  build_web "$root/build"
  [ "$only_build" = yes ] && return
  echo "Serving $root/build-web/site/ on http://127.0.0.1:$web_port/ (Ctrl+C ends it)"
  exec python3 -m http.server "$web_port" --bind 127.0.0.1 --directory "$root/build-web/site"
}

run_editor() {
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
  ninja -C "$root/build"
  # The editor works in the directory it is started in: the caller's, not ours.
  exec "$root/build/vgasprite" "$@"
}

run_tests() {
  cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVGASPRITE_TESTS=ON -DVGASPRITE_SANITIZE=ON
  ninja -C "$root/build-test"
  # The browser driver, and the engines and the reader the tests load our files with, as
  # their lock files pin them.
  (cd "$root/tests/browser" && npm ci --no-audit --no-fund)
  (cd "$root/tests/engines" && npm ci --no-audit --no-fund)
  # The web build comes meanwhile, beside the fuzzing session.
  local web_log="$root/build-test/web-build.log"
  build_web "$root/build-test" >"$web_log" 2>&1 &
  local web_build=$!
  # The short fuzzing session first, so that the test summary is the last thing printed.
  if [ -x "$root/fuzz/run.sh" ]; then
    "$root/fuzz/run.sh"
  fi
  if ! wait "$web_build"; then
    cat "$web_log" >&2
    echo "setup.sh: the web build failed (above)" >&2
    exit 1
  fi
  rm -f "$web_log"
  (cd "$root/build-test" && ctest --output-on-failure -j"$(nproc)")
}

[ "$#" -ge 1 ] || usage
command="$1"
shift
case "$command" in
  run)
    install_missing_packages
    run_editor "$@"
    ;;
  test)
    [ "$#" -eq 0 ] || usage
    install_missing_packages "${packages[@]}" "${test_packages[@]}" "${web_packages[@]}"
    run_tests
    ;;
  web)
    only_build=no
    case "${1:-}" in
      "") ;;
      --build) only_build=yes ;;
      *) usage ;;
    esac
    install_missing_packages "${packages[@]}" "${web_packages[@]}"
    run_web "$only_build"
    ;;
  *)
    usage
    ;;
esac
