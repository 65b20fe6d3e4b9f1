#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then builds and runs every test: the Linux build
# (unit, Qt offscreen and Xvfb end-to-end tests), the Windows build (cross
# compiled, run under Wine), the web page and the author's page (in Chromium,
# Firefox and WebKitGTK), the native tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, a minute of fuzzing, the project's release made
# twice and compared byte for byte, and the README's commands in order. Prints
# a summary; fails if anything failed.
set -uo pipefail
cd "$(dirname "$0")"
.ci/deps test || { echo "test.sh: stopped: installing what the tests need (.ci/deps test) failed" >&2; exit 1; }

failed=()
for preset in linux windows web maker asan fuzz; do
  echo "=== $preset ==="
  cmake --workflow --preset "$preset" --fresh || failed+=("$preset")
done

echo "=== the release, made twice ==="
tests/release/release_test.sh "$PWD" || failed+=(release)

echo "=== the README's commands ==="
tests/readme/readme_commands.sh || failed+=(readme)

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all tests passed"
