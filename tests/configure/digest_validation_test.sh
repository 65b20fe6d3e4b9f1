#!/bin/bash
# Configure refuses malformed digests with a message that names the variable
# and the fault, and accepts well-formed ones.
# usage: digest_validation_test.sh SOURCE_DIR WORK_DIR
set -u -o pipefail
src=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
fails=0

GOOD1=349CC83A8280FFCAAB4ADC0CF19BBAF1
GOOD2=cc5c83d72ddbdf877eb9bedd3539ed31
GOOD3=7a0aaac919208e9a38193dec22feeb14

# configure NAME EXPECT(ok|fail) MESSAGE-REGEX DIGEST1 DIGEST2 DIGEST3
configure() {
  local name=$1 expect=$2 pattern=$3
  local out rc
  out=$(cmake -S "$src" -B "$work/$name" -DTOLVANE_GUI=OFF -DBUILD_TESTING=OFF \
    "-DTOLVANE_DIGEST1=$4" "-DTOLVANE_DIGEST2=$5" "-DTOLVANE_DIGEST3=$6" 2>&1 | tr -s ' \n' ' ')
  rc=$?
  if [ "$expect" = ok ] && [ $rc -eq 0 ] && grep -q "$4" "$work/$name/generated/answer/ExpectedDigests.h"; then
    echo "PASS $name configures"
  elif [ "$expect" = fail ] && [ $rc -ne 0 ] && grep -Eq "$pattern" <<<"$out" &&
       grep -q "tolvane-digests" <<<"$out"; then
    echo "PASS $name refused: $(grep -oE "$pattern[^.]*" <<<"$out")"
  else
    echo "FAIL $name (exit $rc, expected $expect /$pattern/)"; echo "$out"
    fails=$((fails + 1))
  fi
}

configure defaults ok "" "$GOOD1" "$GOOD2" "$GOOD3"
configure other-puzzle ok "" D41D8CD98F00B204E9800998ECF8427E 0cc175b9c0f1b6a831c399e269772661 900150983cd24fb0d6963f7d28e17f72
configure d1-31-digits fail "TOLVANE_DIGEST1 is malformed: it has 31 characters" "${GOOD1:1}" "$GOOD2" "$GOOD3"
configure d2-33-digits fail "TOLVANE_DIGEST2 is malformed: it has 33 characters" "$GOOD1" "${GOOD2}0" "$GOOD3"
configure d3-empty fail "TOLVANE_DIGEST3 is malformed: it has 0 characters" "$GOOD1" "$GOOD2" ""
configure d1-has-g fail "TOLVANE_DIGEST1 is malformed: character 5 \('G'\) is not a hexadecimal digit" "349CG83A8280FFCAAB4ADC0CF19BBAF1" "$GOOD2" "$GOOD3"
configure d3-has-g fail "TOLVANE_DIGEST3 is malformed: character 32 \('g'\) is not a hexadecimal digit" "$GOOD1" "$GOOD2" "7a0aaac919208e9a38193dec22feeb1g"
configure d1-lower fail "TOLVANE_DIGEST1 is malformed: it has lower-case letters; this digest is stored in upper case" "349cc83a8280ffcaab4adc0cf19bbaf1" "$GOOD2" "$GOOD3"
configure d2-upper fail "TOLVANE_DIGEST2 is malformed: it has upper-case letters; this digest is stored in lower case" "$GOOD1" "CC5C83D72DDBDF877EB9BEDD3539ED31" "$GOOD3"
configure d3-mixed fail "TOLVANE_DIGEST3 is malformed: it has upper-case letters" "$GOOD1" "$GOOD2" "7a0aaac919208e9a38193dec22feeB14"

rm -rf "$work"
exit $fails
