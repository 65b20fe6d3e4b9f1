#!/bin/bash
# Installs what is missing, builds the Linux program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
.ci/deps run
cmake --preset app >/dev/null
cmake --build --preset app -j"$(nproc)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Tolvane needs a display. Without one, run it in a virtual X server:" >&2
  echo "  xvfb-run -a build/app/app/Tolvane    (xvfb-run comes with the xvfb package)" >&2
  exit 1
fi
exec build/app/app/Tolvane
