#!/usr/bin/env bash
# The one line that fuzz/run.sh prints for a run of a target, from the log of libFuzzer:
# the executions of its final statistics (-print_final_stats=1), the coverage of its
# last progress line (edges, and libFuzzer's finer features) and the corpus it ended
# with. A figure the log lacks shows as "?".
#
#   fuzz/summary.sh LOG
set -euo pipefail

log="${1:?usage: $0 LOG}"
executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
coverage="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | tr -dc '0-9' || true)"
features="$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | tr -dc '0-9' || true)"
corpus="$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$log" | tail -n 1 | sed 's/^corp: //' || true)"
echo "${executions:-?} executions, coverage ${coverage:-?} edges (${features:-?} features), corpus ${corpus:-?}"
