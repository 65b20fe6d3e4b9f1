#!/bin/bash
# SPDX-License-Identifier: MIT
# Prints the demo puzzle's three digests, space-separated, from where the
# build itself takes them (cmake/ExpectedDigests.cmake).
set -euo pipefail
digests=$(awk '/^set\(TOLVANE_DEMO_DIGESTS/ { on = 1 }
  on { for (i = 1; i <= NF; ++i) { d = $i; sub(/\)$/, "", d); if (d ~ /^[0-9A-Fa-f]+$/ && length(d) == 32) printf "%s ", d } }
  on && /\)/ { exit }' "$(dirname "$0")/../../cmake/ExpectedDigests.cmake")
read -r -a list <<<"$digests"
[ ${#list[@]} -eq 3 ] || { echo "demo-digests.sh: cmake/ExpectedDigests.cmake names no three demo digests" >&2; exit 1; }
echo "${list[*]}"
