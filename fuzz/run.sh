#!/usr/bin/env bash
# Builds the libFuzzer targets (every fuzz/*_fuzz.cpp) with clang and the sanitizers and
# runs each for a short, bounded time: 10 seconds a target by default, at most 30
# (VGASPRITE_FUZZ_SECONDS may ask for another figure in that range; fuzz/run_long.sh
# lifts the bound). Names given as arguments run only those targets. Each target starts
# from its corpus in fuzz/corpus/NAME/. Exits non-zero when clang++ or its libFuzzer
# runtime is missing, when the build fails, and when a fuzzer finds a crash or a broken
# invariant; the failing inputs are kept in build-fuzz-artifacts/. ./setup.sh test
# installs clang, so a machine without it is an error here, not a reason to skip.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VGASPRITE_FUZZ_BUILD:-$root/build-fuzz}"
most_seconds="${VGASPRITE_FUZZ_MOST_SECONDS:-30}"
seconds="${VGASPRITE_FUZZ_SECONDS:-10}"

fail() {
  echo "fuzz: $*" >&2
  exit 1
}

case "$seconds" in
  '' | *[!0-9]*) fail "VGASPRITE_FUZZ_SECONDS must be a whole number of seconds, not '$seconds'" ;;
esac
case "$most_seconds" in
  '' | *[!0-9]*) fail "VGASPRITE_FUZZ_MOST_SECONDS must be a whole number, not '$most_seconds'" ;;
esac
seconds=$((10#$seconds))
most_seconds=$((10#$most_seconds))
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
mkdir -p "$work/seeds" "$work/artifacts" "$work/tmp"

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

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
for target in "${targets[@]}"; do
  [ -f "$root/fuzz/$target.cpp" ] || fail "no fuzz target $target (fuzz/$target.cpp)"
done
ninja -C "$build" "${targets[@]}"

# The longest input each target is given.
max_len() {
  case "$1" in
    z4_loader_fuzz) echo 43000 ;;
    palette_file_fuzz) echo 2048 ;;
    *) echo 8192 ;;
  esac
}

# Seeds of the Z4 loader: an empty buffer with its terminator, one 16 x 16 object, a
# 16 x 16 and a 32 x 32 object with the second highlighted, and a file whose trailer lies.
z4_seeds="$work/seeds/z4_loader_fuzz"
mkdir -p "$z4_seeds"
palette() { head -c 768 /dev/zero | tr '\0' '\052'; }
pixels() { head -c "$1" /dev/zero | tr '\0' "\\$2"; }
{ printf '\000\253\000\000\000\000\000\000'; palette; } >"$z4_seeds/empty.z4"
{ printf '\000\252\001'; pixels 256 005; printf '\253\001\000\002\001\000\000'; palette; } \
  >"$z4_seeds/one.z4"
{ printf '\000\252\001'; pixels 256 007; printf '\252\011'; pixels 1024 014
  printf '\253\002\001\004\005\000\000'; palette; } >"$z4_seeds/two.z4"
{ printf '\000\252\001'; pixels 256 005; printf '\253\002\000\002\001\000\000'; palette; } \
  >"$z4_seeds/lying.z4"
if [ -d "$root/tests/fixtures/z4" ]; then cp "$root"/tests/fixtures/z4/* "$z4_seeds/"; fi

# Each target's own directory goes under TMPDIR, so that even a crashed run leaves
# nothing behind. The outer timeout only guards against a run that never gets going;
# libFuzzer itself stops after the given seconds. What a run adds to the corpus goes to
# VGASPRITE_FUZZ_CORPUS/NAME when that is set, else it is thrown away.
failed=()
for target in "${targets[@]}"; do
  corpus="$work/corpus/$target"
  if [ -n "${VGASPRITE_FUZZ_CORPUS:-}" ]; then corpus="$VGASPRITE_FUZZ_CORPUS/$target"; fi
  mkdir -p "$corpus" "$work/seeds/$target" "$work/artifacts/$target" "$work/tmp/$target"
  if [ -d "$root/fuzz/corpus/$target" ]; then cp "$root/fuzz/corpus/$target"/* "$work/seeds/$target/"; fi
  echo "fuzz: running $target for $seconds seconds"
  status=0
  TMPDIR="$work/tmp/$target" timeout --kill-after=10 "$((seconds + 30))" \
    "$build/$target" -max_total_time="$seconds" -timeout=10 -max_len="$(max_len "$target")" \
    -artifact_prefix="$work/artifacts/$target/" "$corpus" "$work/seeds/$target" || status=$?
  if [ "$status" -ne 0 ]; then
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
      echo "fuzz: $target did not stop in time" >&2
    fi
    echo "fuzz: $target failed (status $status); inputs:" >&2
    ls -l "$work/artifacts/$target" >&2
    mkdir -p "$root/build-fuzz-artifacts/$target"
    cp "$work/artifacts/$target"/* "$root/build-fuzz-artifacts/$target/" 2>/dev/null || true
    failed+=("$target")
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then fail "failed: ${failed[*]}"; fi
