#!/bin/bash
# SPDX-License-Identifier: MIT
# Two builds of Tolvane.exe from clean trees, in different folders, with the
# same digests, give byte-identical files.
# usage: reproducible_build_test.sh SOURCE_DIR WORK_DIR
set -eu
src=$1 work=$2
rm -rf "$work"
for tree in first second-tree; do
  cmake -S "$src" -B "$work/$tree" --toolchain "$src/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$work/$tree" --target Tolvane -j2 >/dev/null
done
if cmp "$work/first/app/Tolvane.exe" "$work/second-tree/app/Tolvane.exe"; then
  echo "PASS two clean builds are byte-identical ($(stat -c %s "$work/first/app/Tolvane.exe") bytes)"
  rm -rf "$work"
else
  echo "FAIL the two builds differ"
  exit 1
fi
