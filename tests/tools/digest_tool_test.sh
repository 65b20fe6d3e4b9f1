#!/bin/bash
# SPDX-License-Identifier: MIT
# The author's digest tool end to end: answer in, digests and configure line
# out; bad input refused; --check's exit codes.
# usage: digest_tool_test.sh PATH-TO-tolvane-digests
set -u
tool=$1
. "$(dirname "$0")/../support/expect.sh"
absent() { ! grep -q -- "$1" <<<"$2"; }

# digests of the demo answer, from coreutils md5sum
D1=349CC83A8280FFCAAB4ADC0CF19BBAF1 D2=cc5c83d72ddbdf877eb9bedd3539ed31 D3=7a0aaac919208e9a38193dec22feeb14

run() { out=$(printf "$1" | "$tool" ${2:+"$2"} 2>"$err"); rc=$?; }
err=$(mktemp); trap 'rm -f "$err"' EXIT

# The answer with the newline a terminal or echo leaves.
run 'Tolvane-Demo-15\n'
expect "answer accepted (exit $rc)" test $rc -eq 0
expect "digest lines" test "$(grep -E '^TOLVANE_DIGEST[123] ' <<<"$out" | awk '{print $2}' | tr '\n' ' ')" = "$D1 $D2 $D3 "
expect "the recipe leads with make-puzzle.sh" grep -qx "  ./make-puzzle.sh" <<<"$out"
for preset in app windows; do
  expect "configure command of the $preset preset with the three digests" \
    grep -qzE "cmake --preset $preset [\\]
    -DTOLVANE_DIGEST1=$D1 [\\]
    -DTOLVANE_DIGEST2=$D2 [\\]
    -DTOLVANE_DIGEST3=$D3
" <<<"$out"
done
expect "build command and result of the app preset" \
  grep -qE "^  cmake --build --preset app +# build/app/app/Tolvane$" <<<"$out"
expect "build command and result of the windows preset" \
  grep -qE "^  cmake --build --preset windows --target Tolvane +# build/windows/app/Tolvane.exe$" <<<"$out"
expect "each digest-bearing line holds exactly one 32-hex word" \
  test -z "$(grep -oEw '[0-9A-Fa-f]{32}' <<<"$out" | sort | uniq -c | awk '$1 != 3')"
run 'Tolvane-Demo-15' --no-recipe
expect "--no-recipe: the digests (exit $rc)" test "$(grep -cE '^TOLVANE_DIGEST[123] ' <<<"$out")" -eq 3
expect "--no-recipe: the strength report" grep -q "searched independently" <<<"$out"
expect "--no-recipe: no build commands" absent "cmake" "$out"
expect "no line holds two digests" test -z "$(awk '{ n = gsub(/[0-9A-Fa-f]{32}/, "&"); if (n > 1) print }' <<<"$out")"
expect "no warnings for an all-ASCII answer" test ! -s "$err"
expect "the answer is not echoed" absent Tolvane-Demo "$out"

# The strength report: character class per piece, the rate measured here.
expect "rate measured on this device" grep -q "MD5/s, measured on this device just now" <<<"$out"
expect "piece 1 of the demo is letters" grep -q "piece 1 (characters 1-7): letters, 52^7" <<<"$out"
expect "piece 2 of the demo is printable ASCII" grep -q "piece 2 (characters 8-11): printable ASCII, 95^4" <<<"$out"
expect "says the pieces fall independently" grep -q "searched independently" <<<"$out"
expect "the demo's answer is fair, and piece 1 could hold more kinds of characters" \
  grep -q "^Fair: a search of every candidate takes about .* Piece 1 (characters 1-7) holds only letters" <<<"$out"
expect "the seven-unit piece dominates the demo" grep -q "Piece 1 dominates" <<<"$out"
run '123456789012345'
expect "a run of digits is searched as a run" \
  grep -q "piece 1 (characters 1-7): a run along the keyboard or the alphabet, about 312 candidates" <<<"$out"
expect "digits that are no run are searched as digits" grep -q "piece 2 (characters 8-11): digits, 10^4" <<<"$out"
expect "and the answer is weak, in that word" grep -q "^Weak: " <<<"$out"
run '1234567!@#$abcd'
expect "a digits-only first piece does not dominate printable ASCII" grep -q "Piece 2 dominates" <<<"$out"

# The printed configure line builds a check that accepts the answer.
run 'Tolvane-Demo-15' --check
expect "--check accepts the demo answer (exit $rc)" test $rc -eq 0
run 'Tolvane-Demo-16' --check
expect "--check rejects a wrong answer with 1 (exit $rc)" test $rc -eq 1
run 'Tolvane-Demo-150' --check
expect "--check: wrong length is just not the answer (exit $rc)" test $rc -eq 1
run '\xff\xfe' --check
expect "--check: invalid UTF-8 gives 2 (exit $rc)" test $rc -eq 2

run 'Tolvane-Demo-1\n'
expect "14 units refused (exit $rc)" test $rc -ne 0
expect "says how many units it has" grep -q "has 14 characters; it needs exactly 15" "$err"
run 'Tolvane-Demo-\xf0\x9f\x98\x80!'
expect "a character outside the BMP counts twice: 16 units refused" grep -q "has 16 characters; it needs exactly 15 (an emoji" "$err"
run 'Tolvane\xc0\xaf-Demo-1'
expect "invalid UTF-8 refused (exit $rc)" test $rc -ne 0
expect "says it is not UTF-8, and where" grep -q "not valid UTF-8 (byte 8 of" "$err"

# Folded characters: warned about, by position.
run 'Caf\xc3\xa9-?ne-Demo-1'
expect "folded answer still gives digests (exit $rc)" test $rc -eq 0
expect "warns about position 4 (non-ASCII)" grep -q "position 4 is not ASCII" "$err"
expect "warns about position 6 ('?')" grep -q "position 6 is '?'" "$err"
expect "no other warnings" test "$(wc -l <"$err")" -eq 2
expect "a folded piece counts the folding: printable ASCII" grep -q "piece 1 (characters 1-7): printable ASCII" <<<"$out"
expect "digest of the folded piece (md5 of 'Caf?-?n')" \
  grep -q "^TOLVANE_DIGEST1 $(printf 'Caf?-?n' | md5sum | cut -c1-32 | tr a-f A-F) " <<<"$out"

# What solvers cannot type, or rarely do: warned about, by position.
while IFS='|' read -r answer warning; do
  run "$answer"
  expect "warns: $warning (exit $rc)" grep -qx "warning: $warning" "$err"
done <<'ROWS'
Tolvane\tDemo-15|position 8 is a tab: solvers cannot type it into the field
Tolvane-Demo-\n5|position 14 is a line break (a pasted one ends the text there): solvers cannot type it into the field
Tolvane\r\nemo-15|positions 8-9 are line breaks (a pasted one ends the text there): solvers cannot type them into the field
Tolvane\x01Demo-15|position 8 is a control character: solvers cannot type it into the field
 olvane-Demo-15|position 1 is a space: solvers rarely type a leading space
Tolvane-Demo-1 |position 15 is a space: solvers rarely type a trailing space
ROWS
# Answers in Chinese: every non-ASCII unit is hashed as '?'.
run '请把答案回复到论坛公众号的谜底'
expect "all fifteen non-ASCII: digests, with exit 3 (exit $rc)" test $rc -eq 3
expect "all fifteen non-ASCII: the plain sentence comes first" \
  test "$(head -n 1 <<<"$out")" = "WARNING: Any 15 non-ASCII characters solve this puzzle: every character of this answer is hashed as '?', so any Chinese sentence of 15 characters is accepted."
expect "all fifteen non-ASCII: one warning for the range" \
  test "$(cat "$err")" = "warning: positions 1-15 are not ASCII and are hashed as '?': '?' and any other non-ASCII characters there will be accepted too"
expect "all fifteen non-ASCII: each piece is nothing to search" \
  test "$(grep -c 'none of them ASCII: any [47] non-ASCII characters are accepted, nothing to search' <<<"$out")" -eq 3
expect "all fifteen non-ASCII: digests of '?' runs" \
  grep -q "^TOLVANE_DIGEST2 $(printf '????' | md5sum | cut -c1-32) " <<<"$out"
run 'Rätsel-谜底谜底-420'
expect "one piece all non-ASCII: made (exit $rc)" test $rc -eq 0
expect "one piece all non-ASCII: that piece is nothing to search" \
  grep -q "^Piece 2 is accepted for any non-ASCII text of its length: there is nothing to search.$" <<<"$out"
expect "one piece all non-ASCII: a mixed piece is searched as before" \
  grep -q "piece 1 (characters 1-7): printable ASCII, 95^7" <<<"$out"
expect "one piece all non-ASCII: no plain sentence about any text" absent "Any 15 non-ASCII" "$out"

run 'Tolvane Demo 15'
expect "spaces inside the answer are not warned about" test ! -s "$err"

# Bounded input: far too much, or endless zeros under a memory limit, ends
# with the usual exit code 2, reading no more than an answer's worth.
head -c 67108864 /dev/zero | tr '\0' a >"$err.big"
rc=0; "$tool" --no-recipe <"$err.big" >/dev/null 2>"$err" || rc=$?
expect "64 MiB of 'a': refused with exit 2 (exit $rc)" test $rc -eq 2
expect "says it is longer than an answer" grep -q "more than 64 bytes" "$err"
# Memory figures mean nothing under AddressSanitizer, whose shadow memory is
# most of the process (and cannot be reserved under a limit).
if [ -n "${ASAN_OPTIONS:-}" ]; then
  echo "SKIP peak memory and a memory limit: under AddressSanitizer"
  rm -f "$err.big"
else
  rss=$(python3 -c 'import resource, subprocess, sys
subprocess.run([sys.argv[1], "--no-recipe"], stdin=open(sys.argv[2], "rb"), capture_output=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$tool" "$err.big")
  expect "reading it, the tool stays small (peak ${rss} KiB)" test "$rss" -lt 20000
  rm -f "$err.big"
  rc=0; (ulimit -v 200000; "$tool" --no-recipe </dev/zero >/dev/null 2>"$err") || rc=$?
  expect "/dev/zero under a memory limit: exit 2, no abort (exit $rc)" test $rc -eq 2
fi
run '\xef\xbb\xbfTolvane-Demo-15'
expect "a byte-order mark is refused by name (exit $rc)" \
  sh -c "test $rc -eq 2 && grep -q 'byte-order mark' '$err'"
run 'Tolvane-Demo\000-15'
expect "a NUL is refused by name (exit $rc)" sh -c "test $rc -eq 2 && grep -q 'NUL character' '$err'"
for ending in '\n' '\r\n'; do
  run "Tolvane-Demo-15$ending"
  expect "one trailing line break ($ending) is not part of the answer" \
    grep -q "^TOLVANE_DIGEST3 $D3 " <<<"$out"
done

# Output that cannot be written is a failure, whatever was asked.
while IFS='|' read -r what redirect option; do
  rc=0; eval "printf 'Tolvane-Demo-15' | \"\$tool\" $option $redirect 2>\"\$err\"" || rc=$?
  expect "$what: exit 1 (exit $rc)" test $rc -eq 1
  expect "$what: says so" grep -q "could not write standard output" "$err"
done <<'ROWS'
digests to a full disk|>/dev/full|--no-recipe
digests to a closed standard output|>&-|--no-recipe
a verdict to a full disk|>/dev/full|--check
ROWS
# --read-answer hands a script the answer's bytes as they are, after the
# same checks, and never writes it to a terminal.
out=$(printf 'R\xc3\xa4tsel-Nacht-42\n' | "$tool" --read-answer 2>"$err"); rc=$?
expect "--read-answer: the answer without its line break (exit $rc)" test "$out" = "Rätsel-Nacht-42"
out=$(printf 'Tolvane\xc0\xaf-Demo-1' | "$tool" --read-answer 2>"$err"); rc=$?
expect "--read-answer: invalid UTF-8 refused, nothing written (exit $rc)" test $rc -eq 2 -a -z "$out"

out=$("$tool" Tolvane-Demo-15 2>"$err" </dev/null); rc=$?
expect "an answer on the command line is refused (exit $rc)" test $rc -eq 2
expect "and not repeated back" absent Tolvane-Demo "$(cat "$err")"

exit $fails
