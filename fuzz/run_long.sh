#!/usr/bin/env bash
# Runs every fuzz target (or those named) for longer than the short session of
# fuzz/run.sh: 600 seconds a target unless VGASPRITE_FUZZ_SECONDS says otherwise. The
# inputs that a run finds worth keeping grow a corpus in build-fuzz-corpus/NAME/ (or
# VGASPRITE_FUZZ_CORPUS/NAME/), which the next long run starts from; copy the few that
# matter into fuzz/corpus/NAME/ by hand. Failing inputs land in build-fuzz-artifacts/.
#
#   fuzz/run_long.sh                          every target, ten minutes each
#   VGASPRITE_FUZZ_SECONDS=3600 fuzz/run_long.sh script_parser_fuzz
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
export VGASPRITE_FUZZ_SECONDS="${VGASPRITE_FUZZ_SECONDS:-600}"
export VGASPRITE_FUZZ_MOST_SECONDS="$VGASPRITE_FUZZ_SECONDS"
export VGASPRITE_FUZZ_CORPUS="${VGASPRITE_FUZZ_CORPUS:-$root/build-fuzz-corpus}"
exec "$root/fuzz/run.sh" "$@"
