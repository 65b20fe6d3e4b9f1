#!/bin/bash
# SPDX-License-Identifier: MIT
# Configure takes all three digests or none, names every malformed one in one
# run, refuses a partial set naming what is missing, and says which puzzle a
# build is.
# usage: digest_validation_test.sh SOURCE_DIR WORK_DIR
set -u -o pipefail
src=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
. "$(dirname "$0")/../support/expect.sh"

GOOD1=349CC83A8280FFCAAB4ADC0CF19BBAF1
GOOD2=cc5c83d72ddbdf877eb9bedd3539ed31
GOOD3=7a0aaac919208e9a38193dec22feeb14
OTHER1=D41D8CD98F00B204E9800998ECF8427E
OTHER2=0cc175b9c0f1b6a831c399e269772661
OTHER3=900150983cd24fb0d6963f7d28e17f72

# configure NAME EXPECT(ok|fail) MESSAGE-REGEX [-DTOLVANE_DIGESTn=VALUE...]
# ok: configures, and its output matches MESSAGE-REGEX; fail: stops, the
# message matches MESSAGE-REGEX and says where correct values come from.
configure() {
  local name=$1 expect=$2 pattern=$3; shift 3
  local out rc
  out=$(cmake -S "$src" -B "$work/$name" -DTOLVANE_GUI=OFF -DBUILD_TESTING=OFF "$@" 2>&1 |
    tr -s ' \n' ' ')
  rc=$?
  if [ "$expect" = ok ] && [ $rc -eq 0 ] && grep -Eq "$pattern" <<<"$out"; then
    echo "PASS $name configures: $(grep -oE "$pattern" <<<"$out")"
  elif [ "$expect" = fail ] && [ $rc -ne 0 ] && grep -Eq "$pattern" <<<"$out" &&
       grep -q "make-puzzle.sh" <<<"$out" && grep -q "tolvane-digests" <<<"$out"; then
    echo "PASS $name refused: $(grep -oE "$pattern" <<<"$out")"
  else
    echo "FAIL $name (exit $rc, expected $expect /$pattern/)"; echo "$out"
    fails=$((fails + 1))
  fi
}
digests() { echo "-DTOLVANE_DIGEST1=$1" "-DTOLVANE_DIGEST2=$2" "-DTOLVANE_DIGEST3=$3"; }
built_in() { grep -q "$1" "$work/$2/generated/answer/ExpectedDigests.cpp"; }

configure none ok "Tolvane puzzle: the demo"
expect "no digests given: the demo's are built in" built_in "$GOOD3" none
configure demo-given ok "Tolvane puzzle: the demo" $(digests "$GOOD1" "$GOOD2" "$GOOD3")
configure other-puzzle ok "Tolvane puzzle: custom, digest 1 starting D41D8CD9" $(digests "$OTHER1" "$OTHER2" "$OTHER3")
expect "a custom puzzle's digests are built in" built_in "$OTHER2" other-puzzle

# The cache keeps a custom puzzle; removing the three returns to the demo.
configure other-puzzle ok "Tolvane puzzle: custom, digest 1 starting D41D8CD9"
configure other-puzzle ok "Tolvane puzzle: the demo" -U 'TOLVANE_DIGEST*'
expect "after -U the demo's digests are built in again" built_in "$GOOD1" other-puzzle

# Partial sets: every one of the six is refused, naming what is missing.
configure only-1 fail "TOLVANE_DIGEST1 given, TOLVANE_DIGEST2 and TOLVANE_DIGEST3 missing" "-DTOLVANE_DIGEST1=$OTHER1"
configure only-2 fail "TOLVANE_DIGEST2 given, TOLVANE_DIGEST1 and TOLVANE_DIGEST3 missing" "-DTOLVANE_DIGEST2=$OTHER2"
configure only-3 fail "TOLVANE_DIGEST3 given, TOLVANE_DIGEST1 and TOLVANE_DIGEST2 missing" "-DTOLVANE_DIGEST3=$OTHER3"
configure only-1-2 fail "TOLVANE_DIGEST1, TOLVANE_DIGEST2 given, TOLVANE_DIGEST3 missing" "-DTOLVANE_DIGEST1=$OTHER1" "-DTOLVANE_DIGEST2=$OTHER2"
configure only-1-3 fail "TOLVANE_DIGEST1, TOLVANE_DIGEST3 given, TOLVANE_DIGEST2 missing" "-DTOLVANE_DIGEST1=$OTHER1" "-DTOLVANE_DIGEST3=$OTHER3"
configure only-2-3 fail "TOLVANE_DIGEST2, TOLVANE_DIGEST3 given, TOLVANE_DIGEST1 missing" "-DTOLVANE_DIGEST2=$OTHER2" "-DTOLVANE_DIGEST3=$OTHER3"

# Malformed values.
configure d1-31-digits fail "TOLVANE_DIGEST1 is malformed: it has 31 characters" $(digests "${GOOD1:1}" "$GOOD2" "$GOOD3")
configure d2-33-digits fail "TOLVANE_DIGEST2 is malformed: it has 33 characters" $(digests "$GOOD1" "${GOOD2}0" "$GOOD3")
configure d3-empty fail "TOLVANE_DIGEST3 is malformed: it has 0 characters" "-DTOLVANE_DIGEST1=$GOOD1" "-DTOLVANE_DIGEST2=$GOOD2" "-DTOLVANE_DIGEST3="
configure d1-has-g fail "TOLVANE_DIGEST1 is malformed: character 5 \('G'\) is not a hexadecimal digit" $(digests "349CG83A8280FFCAAB4ADC0CF19BBAF1" "$GOOD2" "$GOOD3")
configure d3-has-g fail "TOLVANE_DIGEST3 is malformed: character 32 \('g'\) is not a hexadecimal digit" $(digests "$GOOD1" "$GOOD2" "7a0aaac919208e9a38193dec22feeb1g")
configure d1-lower fail "TOLVANE_DIGEST1 is malformed: it has lower-case letters; this digest is stored in upper case" $(digests "349cc83a8280ffcaab4adc0cf19bbaf1" "$GOOD2" "$GOOD3")
configure d2-upper fail "TOLVANE_DIGEST2 is malformed: it has upper-case letters; this digest is stored in lower case" $(digests "$GOOD1" "CC5C83D72DDBDF877EB9BEDD3539ED31" "$GOOD3")
configure d3-mixed fail "TOLVANE_DIGEST3 is malformed: it has upper-case letters" $(digests "$GOOD1" "$GOOD2" "7a0aaac919208e9a38193dec22feeB14")
configure two-malformed fail "TOLVANE_DIGEST1 is malformed: it has 31 characters.*TOLVANE_DIGEST3 is malformed: character 32" $(digests "${GOOD1:1}" "$GOOD2" "7a0aaac919208e9a38193dec22feeb1g")

rm -rf "$work"
exit $fails
