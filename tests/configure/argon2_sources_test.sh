#!/bin/bash
# SPDX-License-Identifier: MIT
# Argon2's sources, as this tree extracted them from the checked package, are
# held to their SHA-256 before they are compiled: a copy as extracted passes;
# one byte changed, a file added or one removed stops the build, naming it.
# usage: argon2_sources_test.sh CHECK_SCRIPT EXTRACTED_FOLDER MANIFEST WORK_DIR
set -u -o pipefail
check=$1 folder=$2 manifest=$3 work=$4
. "$(dirname "$0")/../support/expect.sh"
rm -rf "$work" && mkdir -p "$work"
run() { cmake "-DFOLDER=$work/copy" "-DMANIFEST=$manifest" -P "$check" 2>&1 | tr -s " \n" "  "; }
fresh() { rm -rf "$work/copy" && cp -r "$folder" "$work/copy"; }
fresh
out=$(run); rc=$?
expect "the sources as extracted pass (exit $rc)" test $rc -eq 0 -a -z "$out"
while IFS='|' read -r what change says; do
  fresh
  (cd "$work/copy/package/argon2" && eval "$change")
  out=$(run); rc=$?
  expect "$what: stops the build (exit $rc)" test $rc -ne 0
  expect "$what: says '$says'" grep -qF "$says" <<<"$out" || echo "$out" | sed 's/^/  | /'
done <<'ROWS'
a byte changed in ref.c|printf ' ' >>src/ref.c|src/ref.c is not the file Argon2's checked package holds
a header added where the includes are looked for|touch include/stdio.h|include/stdio.h is not in Argon2's checked package
a file removed|rm src/core.c|src/core.c is missing
ROWS
echo "$fails failed"
[ "$fails" -eq 0 ] && rm -rf "$work"
exit "$fails"
