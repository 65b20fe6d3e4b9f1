#!/bin/bash
# SPDX-License-Identifier: MIT
# A stamped program compares with the digests in its block, not with values
# the optimiser folded into code: the digest tool's --check, stamped with
# another puzzle's digests, accepts that puzzle's answer and no longer the
# demo's. (Tolvane.exe under Wine and Tolvane.html in Chromium get the same
# test with their own compilers.)
# usage: stamped_check_test.sh tolvane-stamp tolvane-digests
# Puzzle files carry no debug information, which would name the block's
# markers a second time: the tool is stripped of it first.
set -u
stamp=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tool=$work/tolvane-digests
objcopy --strip-debug "$2" "$tool"
. "$(dirname "$0")/../support/expect.sh"
check() { printf %s "$2" | "$1" --check >/dev/null; }
rejects() { check "$@"; [ $? -eq 1 ]; }

D1=$(printf Navigat | md5sum | cut -c1-32 | tr a-f A-F)
D2=$(printf ion- | md5sum | cut -c1-32)
D3=$(printf 2024 | md5sum | cut -c1-32)
expect "the tool as built accepts the demo answer" check "$tool" Tolvane-Demo-15
expect "the tool as built rejects Navigation-2024" rejects "$tool" Navigation-2024
expect "stamping it succeeds" "$stamp" "$D1" "$D2" "$D3" "$tool" "$work/stamped"
chmod +x "$work/stamped"
expect "stamped, it holds the new digests" test "$("$stamp" --read "$work/stamped")" = "$D1 $D2 $D3"
expect "stamped, it accepts Navigation-2024" check "$work/stamped" Navigation-2024
expect "stamped, it rejects the demo answer" rejects "$work/stamped" Tolvane-Demo-15
expect "it never overwrites a file that is there" sh -c "! '$stamp' $D1 $D2 $D3 '$tool' '$work/stamped' 2>/dev/null"
exit $fails
