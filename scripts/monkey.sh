#!/usr/bin/env bash
# Runs one long monkey session: random use of the whole program through the headless
# host under the address and undefined-behaviour sanitizers, checked after every step
# (tests/monkey/monkey.h says what is checked).
#
#   scripts/monkey.sh [--steps N] [--seed S] [--trace]
#
# 1,000,000 steps by default (about half an hour), from a seed taken from the clock
# unless one is given; --trace prints every step, for replaying a seed that failed.
# The test build is made in build-test/ (or $VGASPRITE_BUILD_TEST) if it is missing.
# The files the session writes stay in scratch directories under TMPDIR, removed at
# the end. Exits non-zero when a check fails or the program crashes.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VGASPRITE_BUILD_TEST:-$root/build-test}"
steps=1000000
seed="$(($(date +%s) % 1000000 + 1))"
trace=0

while [ "$#" -gt 0 ]; do
  case "$1" in
    --steps) steps="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --trace) trace=1; shift ;;
    *) echo "usage: $0 [--steps N] [--seed S] [--trace]" >&2; exit 2 ;;
  esac
done
case "$steps$seed" in
  *[!0-9]*) echo "$0: --steps and --seed take whole numbers" >&2; exit 2 ;;
esac

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVGASPRITE_TESTS=ON \
    -DVGASPRITE_SANITIZE=ON
fi
ninja -C "$build" -j4 vgasprite_tests

echo "monkey: $steps steps from seed $seed"
VGASPRITE_MONKEY_STEPS="$steps" VGASPRITE_MONKEY_SEED="$seed" VGASPRITE_MONKEY_TRACE="$trace" \
  "$build/vgasprite_tests" --gtest_filter='Monkey/RandomUse.BreaksNothingOnAnyScreen/0'
