#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the Linux program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. .ci/stops.sh
doing "installing what the program needs (.ci/deps run)"
.ci/deps run
doing "configuring the build (cmake --preset app)"
cmake --preset app >/dev/null
doing "building the program (cmake --build --preset app)"
cmake --build --preset app -j"$(nproc)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Tolvane is built (build/app/app/Tolvane) but there is no display to show its window" >&2
  echo "on. Run ./run.sh again from a desktop session, or over ssh -X." >&2
  exit 1
fi
exec build/app/app/Tolvane
