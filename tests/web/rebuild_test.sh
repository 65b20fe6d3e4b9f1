#!/bin/bash
# SPDX-License-Identifier: MIT
# The page built as a puzzle (another puzzle's digests, or a sealed puzzle's
# seal and caption) is the demo page stamped as that puzzle, byte for byte:
# anyone can check a released page by rebuilding it.
# usage: rebuild_test.sh SOURCE_DIR WORK_DIR STAMPED_PAGE CMAKE-ARG...
set -u
src=$1 work=$2 stamped=$3
shift 3
rm -rf "$work"
cmake -S "$src" -B "$work" --toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF "$@" >/dev/null &&
  cmake --build "$work" --target Tolvane -j2 >/dev/null || { echo "FAIL the build"; exit 1; }
if cmp "$work/app/Tolvane.html" "$stamped"; then
  echo "PASS the rebuilt page is the stamped page ($(stat -c %s "$stamped") bytes)"
  rm -rf "$work"
else
  echo "FAIL the rebuilt page and the stamped page differ"
  exit 1
fi
