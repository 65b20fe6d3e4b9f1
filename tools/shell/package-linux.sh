#!/bin/bash
# SPDX-License-Identifier: MIT
# package-linux.sh TREE STAMPER OUT: the Linux program built in TREE (a tree
# of the app preset, configured with -DCMAKE_INSTALL_BINDIR=games) as its
# Debian package, written to OUT (replaced if there) as Tolvane writes every
# package (tolvane-stamp --package): the demo package every puzzle's is
# stamped from, or a build's of its own. It carries the commit's time, and its folders mode 755, so that
# the same commit gives the same bytes, made today or next year.
set -euo pipefail
tree=$1 stamper=$2 out=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || cat "$root/resources/source-date-epoch")
if ! [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]]; then
  echo "package-linux.sh: no commit time: $root is neither a git checkout nor a release's source" >&2
  exit 1
fi
export SOURCE_DATE_EPOCH
umask 022
rm -rf -- "$tree/package"
cpack --config "$tree/CPackConfig.cmake" -B "$tree/package"
made=("$tree/package"/tolvane_*.deb)
"$stamper" --package "${made[0]}" "$tree/package/tolvane.deb"
# The same bytes keep their file, and its time: what is made from it is not
# made again.
cmp -s -- "$tree/package/tolvane.deb" "$out" || mv -f -- "$tree/package/tolvane.deb" "$out"
