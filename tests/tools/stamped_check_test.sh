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

# The key's text form, which --read prints and the stamper takes back, for
# the sealed kind too: a sealed copy reads back as its key, and stamped with
# the demo's key it is the demo's program again, byte for byte.
. "$(dirname "$0")/../support/sealed-puzzle.sh"
demo=$("$stamp" --read "$tool")
expect "a sealed key is stamped" "$stamp" --caption "$SEALED_CAPTION" sealed "$SEALED_SEAL" "$SEALED_UNITS" "$tool" "$work/sealed"
expect "the sealed copy reads back as its key" test "$("$stamp" --read "$work/sealed")" = "sealed $SEALED_SEAL $SEALED_UNITS"
# shellcheck disable=SC2086 # the key's three words
expect "stamped with the demo's key and words, the sealed copy is the demo's program" sh -c \
  "'$stamp' --caption Quendral --message '请把答案回复到论坛公众号！' $demo '$work/sealed' '$work/unsealed' && cmp -s '$tool' '$work/unsealed'"
refused() { # WHAT ARGS...: exit 2, and OUT not written
  local what=$1; shift
  "$stamp" "$@" "$tool" "$work/refused" 2>"$work/err"
  expect "refused: $what (exit $?)" test $? -eq 2 -a ! -e "$work/refused" -a -s "$work/err"
}
refused "a sealed key with a message of its own" --message hi sealed "$SEALED_SEAL" "$SEALED_UNITS"
refused "digests cut elsewhere than 32 digits each" "${D1}${D2:0:1}" "${D2:1}" "$D3"
refused "a seal a digit short" sealed "${SEALED_SEAL:1}" "$SEALED_UNITS"
refused "a sealed message a unit short" sealed "$SEALED_SEAL" "${SEALED_UNITS:4}"
# shellcheck disable=SC2086
"$stamp" $demo "$work/sealed" "$work/refused" 2>"$work/err"
expect "refused: the demo's key on the sealed copy without a message, which it cannot keep (exit $?)" \
  sh -c 'test $1 -eq 2 -a ! -e "$2" && grep -q "give --message" "$3"' _ $? "$work/refused" "$work/err"
exit $fails
