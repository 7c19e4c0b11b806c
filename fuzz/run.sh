#!/usr/bin/env bash
# Builds the libFuzzer targets (every fuzz/*_fuzz.cpp) with clang and the sanitizers and
# runs each for a short, bounded time: 10 seconds a target by default, at most 30
# (VGASPRITE_FUZZ_SECONDS may ask for another figure in that range; fuzz/run_long.sh
# lifts the bound). Names given as arguments run only those targets. Each target starts
# from its corpus in fuzz/corpus/NAME/. Exits non-zero when clang++ or its libFuzzer
# runtime is missing, when the build fails, and when a fuzzer finds a crash or a broken
# invariant; the failing inputs are kept in build-fuzz-artifacts/. ./setup.sh test
# installs clang, so a machine without it is an error here, not a reason to skip.
#
# Each target gives one line: its executions, the coverage it reached (edges, and
# libFuzzer's finer features), its corpus and its findings. libFuzzer's own output goes
# to a log, shown when the target fails, as the build's is when the build fails.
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
# A step whose output matters only when it fails.
quietly() {
  local log="$1"
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    fail "$* failed"
  fi
}

quietly "$work/cmake.log" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clang" \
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
echo "fuzz: building ${#targets[@]} targets in $build"
quietly "$work/ninja.log" ninja -C "$build" "${targets[@]}" exit_picture

# The longest input worth trying: a Z4 file of the whole buffer, a PCX file longer than
# any 320 x 200 picture, a PCP stream longer than the work area holds; the command
# line's readers take any of the three behind the byte that picks the kind.
max_len() {
  case "$1" in
    z4_loader_fuzz) echo 43000 ;;
    pcx_reader_fuzz) echo 140000 ;;
    pcp_decoder_fuzz) echo 66000 ;;
    palette_file_fuzz) echo 2048 ;;
    tool_readers_fuzz) echo 140001 ;;
    *) echo 8192 ;;
  esac
}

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
  # The exit picture that the build packs is a seed of the PCP decoder too.
  if [ "$target" = pcp_decoder_fuzz ]; then cp "$build/dorn.pcp" "$work/seeds/$target/"; fi
  log="$work/$target.log"
  status=0
  TMPDIR="$work/tmp/$target" timeout --kill-after=10 "$((seconds + 30))" \
    "$build/$target" -max_total_time="$seconds" -timeout=10 -max_len="$(max_len "$target")" \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/$target/" \
    "$corpus" "$work/seeds/$target" >"$log" 2>&1 || status=$?
  findings="$(find "$work/artifacts/$target" -type f | wc -l)"
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $target, $seconds s: $("$root/fuzz/summary.sh" "$log"), no findings"
    continue
  fi
  echo "fuzz: $target, $seconds s: $("$root/fuzz/summary.sh" "$log"), FAILED with status $status, $findings findings" >&2
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "fuzz: $target did not stop in time" >&2
  fi
  echo "fuzz: the end of $target's log:" >&2
  tail -n 60 "$log" >&2
  if [ "$findings" -gt 0 ]; then
    echo "fuzz: $target's failing inputs:" >&2
    ls -l "$work/artifacts/$target" >&2
    mkdir -p "$root/build-fuzz-artifacts/$target"
    cp "$work/artifacts/$target"/* "$root/build-fuzz-artifacts/$target/" 2>/dev/null || true
  fi
  failed+=("$target")
done
if [ "${#failed[@]}" -gt 0 ]; then fail "failed: ${failed[*]}"; fi
