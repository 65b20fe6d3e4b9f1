#!/bin/bash
# SPDX-License-Identifier: MIT
# make-puzzle.sh, a second answer: one run to build what it needs, then three
# of each kind, timed whole, from the first line of the script to the files
# in place. Prints each time and the best of three against the goal (at most
# 1 s, sealed or not). The folders it makes go when it ends.
# usage: bench/make_puzzle_bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Navigation-2024' | ./make-puzzle.sh --out "$work/first" >"$work/first.log" 2>&1 ||
  { tail -n 5 "$work/first.log" >&2; exit 1; }
for kind in usual sealed; do
  times=() options=()
  [ "$kind" = usual ] || options=(--sealed)
  for run in 1 2 3; do
    start=$(date +%s%N)
    printf 'Navigation-2024' | ./make-puzzle.sh --out "$work/$kind-$run" "${options[@]}" >/dev/null 2>&1 || true
    times+=("$(( ($(date +%s%N) - start) / 1000000 ))")
    [ -f "$work/$kind-$run/SHA256SUMS" ] || { echo "make-puzzle.sh made nothing ($kind)" >&2; exit 1; }
  done
  best=$(printf '%s\n' "${times[@]}" | sort -n | head -n 1)
  echo "$kind: ${times[*]} ms; best of three $best ms (goal: at most 1000 ms)"
done
