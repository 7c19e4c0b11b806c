#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers and runs each of them for a
# short, bounded time: the Z4 loader, the PCX reader and the PCP decoder, 15 seconds
# each after the build (VGASPRITE_FUZZ_SECONDS may ask for 1 to 30 seconds a target).
# Each starts from its seeds in fuzz/corpus/TARGET/, which stay as they are; what the
# fuzzer finds goes to a temporary corpus. Exits non-zero when clang++ or its libFuzzer
# runtime is missing, when the build fails, and when a fuzzer finds a crash or a broken
# invariant. ./setup.sh test installs clang, so a machine without it is an error here,
# not a reason to skip.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VGASPRITE_FUZZ_BUILD:-$root/build-fuzz}"
most_seconds=30
seconds="${VGASPRITE_FUZZ_SECONDS:-15}"

fail() {
  echo "fuzz: $*" >&2
  exit 1
}

case "$seconds" in
  '' | *[!0-9]*) fail "VGASPRITE_FUZZ_SECONDS must be a whole number of seconds, not '$seconds'" ;;
esac
seconds=$((10#$seconds))
# libFuzzer takes -max_total_time=0 as no limit at all.
if [ "$seconds" -lt 1 ]; then seconds=1; fi
if [ "$seconds" -gt "$most_seconds" ]; then seconds=$most_seconds; fi

for tool in cmake ninja timeout; do
  command -v "$tool" >/dev/null || fail "$tool not found; ./setup.sh test installs what is needed"
done
clang="$(command -v clang++ || true)"
[ -n "$clang" ] || fail "clang++ not found; install the packages clang and libclang-rt-14-dev (./setup.sh test does)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/artifacts" "$work/tmp"

# Debian ships the libFuzzer runtime apart from clang; a link of an empty target with
# the flags of the real one tells at once whether it is there.
cat >"$work/probe.cpp" <<'EOF'
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
EOF
if ! "$clang" -fsanitize=fuzzer,address,undefined "$work/probe.cpp" -o "$work/probe" \
  2>"$work/probe.log"; then
  cat "$work/probe.log" >&2
  fail "$clang cannot link a libFuzzer target; install the package libclang-rt-14-dev"
fi

# A build directory configured with another compiler is configured afresh.
if [ -f "$build/CMakeCache.txt" ] &&
  ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$clang" "$build/CMakeCache.txt"; then
  echo "fuzz: $build was configured with another compiler; configuring it for $clang"
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clang" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVGASPRITE_FUZZ=ON -DVGASPRITE_SANITIZE=ON -DVGASPRITE_SDL=OFF -DVGASPRITE_TESTS=OFF
# Each target with the longest input worth trying: a Z4 file of the whole buffer, a PCX
# file longer than any 320 x 200 picture, a PCP stream longer than the work area holds.
targets=(z4_loader_fuzz pcx_reader_fuzz pcp_decoder_fuzz)
declare -A max_len=([z4_loader_fuzz]=43000 [pcx_reader_fuzz]=140000 [pcp_decoder_fuzz]=66000)
ninja -C "$build" "${targets[@]}" exit_picture

run_target() {
  local target="$1"
  local corpus="$work/corpus/$target"
  local seeds="$work/seeds/$target"
  mkdir -p "$corpus" "$seeds"
  cp "$root/fuzz/corpus/$target"/* "$seeds/"
  # The exit picture that the build packs is a seed of the PCP decoder too.
  if [ "$target" = pcp_decoder_fuzz ]; then cp "$build/dorn.pcp" "$seeds/"; fi
  # The target's own directory goes under TMPDIR, so that even a crashed run leaves
  # nothing behind. The outer timeout only guards against a run that never gets going;
  # libFuzzer itself stops after the given seconds.
  echo "fuzz: running $target for $seconds seconds"
  local status=0
  TMPDIR="$work/tmp" timeout --kill-after=10 "$((seconds + 30))" \
    "$build/$target" -max_total_time="$seconds" -timeout=10 -max_len="${max_len[$target]}" \
    -artifact_prefix="$work/artifacts/$target-" "$corpus" "$seeds" || status=$?
  if [ "$status" -ne 0 ]; then
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
      echo "fuzz: $target did not stop in time" >&2
    fi
    echo "fuzz: $target failed (status $status); inputs:" >&2
    ls -l "$work/artifacts" >&2
    mkdir -p "$root/build-fuzz-artifacts"
    cp "$work"/artifacts/* "$root/build-fuzz-artifacts/" 2>/dev/null || true
    exit "$status"
  fi
}

for target in "${targets[@]}"; do run_target "$target"; done
