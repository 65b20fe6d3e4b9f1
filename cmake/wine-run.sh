#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a Windows test program under 32-bit Wine in a prefix of the build's own
# (made on first use), quietly, passing its exit code through.
set -e
here=$(pwd)
while [ "$here" != / ] && [ ! -f "$here/CMakeCache.txt" ]; do here=$(dirname "$here"); done
export WINEPREFIX=${WINEPREFIX:-$here/wineprefix} WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -d "$WINEPREFIX/drive_c" ]; then
  # Serialised: ctest may start several tests at once on a new prefix.
  exec 9>"$here/wineprefix.lock"
  flock 9
  [ -d "$WINEPREFIX/drive_c" ] || { env -u DISPLAY wine wineboot --init >/dev/null 2>&1; wineserver -w; }
  flock -u 9
fi
exec wine "$@"
