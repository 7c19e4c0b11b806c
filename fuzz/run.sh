#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers and runs the Z4 loader
# target for a short, bounded time: at most 30 seconds of fuzzing after the build
# (VGASPRITE_FUZZ_SECONDS may ask for less). Exits non-zero when clang++ or its
# libFuzzer runtime is missing, when the build fails, and when the fuzzer finds a
# crash or a broken invariant. ./setup.sh test installs clang, so a machine without it
# is an error here, not a reason to skip.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VGASPRITE_FUZZ_BUILD:-$root/build-fuzz}"
most_seconds=30
seconds="${VGASPRITE_FUZZ_SECONDS:-$most_seconds}"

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
mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts" "$work/tmp"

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
ninja -C "$build" z4_loader_fuzz

# Seeds: an empty buffer with its terminator, one 16 x 16 object, a 16 x 16 and a
# 32 x 32 object with the second highlighted, and a file whose trailer lies.
palette() { head -c 768 /dev/zero | tr '\0' '\052'; }
pixels() { head -c "$1" /dev/zero | tr '\0' "\\$2"; }
{ printf '\000\253\000\000\000\000\000\000'; palette; } >"$work/seeds/empty.z4"
{ printf '\000\252\001'; pixels 256 005; printf '\253\001\000\002\001\000\000'; palette; } \
  >"$work/seeds/one.z4"
{ printf '\000\252\001'; pixels 256 007; printf '\252\011'; pixels 1024 014
  printf '\253\002\001\004\005\000\000'; palette; } >"$work/seeds/two.z4"
{ printf '\000\252\001'; pixels 256 005; printf '\253\002\000\002\001\000\000'; palette; } \
  >"$work/seeds/lying.z4"
if [ -d "$root/tests/fixtures/z4" ]; then cp "$root"/tests/fixtures/z4/* "$work/seeds/"; fi

# The target's own directory goes under TMPDIR, so that even a crashed run leaves
# nothing behind. The outer timeout only guards against a run that never gets going;
# libFuzzer itself stops after the given seconds.
echo "fuzz: running z4_loader_fuzz for $seconds seconds"
status=0
TMPDIR="$work/tmp" timeout --kill-after=10 "$((seconds + 30))" \
  "$build/z4_loader_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=43000 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds" || status=$?
if [ "$status" -ne 0 ]; then
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "fuzz: z4_loader_fuzz did not stop in time" >&2
  fi
  echo "fuzz: z4_loader_fuzz failed (status $status); inputs:" >&2
  ls -l "$work/artifacts" >&2
  mkdir -p "$root/build-fuzz-artifacts"
  cp "$work"/artifacts/* "$root/build-fuzz-artifacts/" 2>/dev/null || true
  exit "$status"
fi
