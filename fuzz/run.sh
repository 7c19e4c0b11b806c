#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers and runs the Z4 loader
# target for a short, bounded time. Exits non-zero when the fuzzer finds a crash or a
# broken invariant.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VGASPRITE_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${VGASPRITE_FUZZ_SECONDS:-30}"

CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVGASPRITE_FUZZ=ON -DVGASPRITE_SANITIZE=ON -DVGASPRITE_SDL=OFF -DVGASPRITE_TESTS=OFF
ninja -C "$build" z4_loader_fuzz

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts"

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

"$build/z4_loader_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=43000 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds" || {
  status=$?
  echo "fuzz: z4_loader_fuzz failed; inputs:" >&2
  ls -l "$work/artifacts" >&2
  mkdir -p "$root/build-fuzz-artifacts"
  cp "$work"/artifacts/* "$root/build-fuzz-artifacts/" 2>/dev/null || true
  exit "$status"
}
