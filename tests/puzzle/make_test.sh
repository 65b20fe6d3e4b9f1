#!/bin/bash
# SPDX-License-Identifier: MIT
# The recipe that makes a puzzle's files (tolvane-make) on the puzzle
# tests' fixtures: what it makes, what it refuses, and the words.
# The same table holds the author's page's code to the native one: the
# programs may be the page's code compiled for Node, packages and all.
# usage: make_test.sh WORK_DIR TOLVANE-STAMP TOLVANE-CHECK TOLVANE-MAKE
set -u -o pipefail
work=$1 stamp=$2 check=$3 make=$4
support=$(cd "$(dirname "$0")/../support" && pwd)
. "$support/expect.sh"
. "$(dirname "$0")/fixtures.sh"

# The recipe (tolvane-make): the demo build's exe, page, package and
# NOTICES.txt become this answer's puzzle files, checked, with SHA256SUMS, in
# an empty folder. Each program is what the stamper alone makes of its
# template. The demo package is dpkg-deb's, written as Tolvane writes one.
recipe=$work/recipe
mkdir -p "$recipe/templates" "$recipe/made" "$recipe/refused" "$recipe/taken" "$recipe/pkg/DEBIAN" "$recipe/pkg/usr/games"
cp "$work/template/pe.exe" "$recipe/templates/Tolvane.exe"
cp "$work/template/stamped.html" "$recipe/templates/Tolvane.html"
cp "$work/template/notices.txt" "$recipe/templates/NOTICES.txt"
deb=tolvane_1.0.0_all.deb
printf 'Package: tolvane\nVersion: 1.0.0\nArchitecture: all\nMaintainer: m <m@example.org>\nDescription: d\n' \
  >"$recipe/pkg/DEBIAN/control"
{ printf 'head'; block 349CC83A8280FFCAAB4ADC0CF19BBAF1 cc5c83d72ddbdf877eb9bedd3539ed31 7a0aaac919208e9a38193dec22feeb14; words; printf 'tail'; } \
  >"$recipe/pkg/usr/games/Tolvane"
(cd "$recipe/pkg" && md5sum usr/games/Tolvane >DEBIAN/md5sums)
dpkg-deb -Zgzip --root-owner-group --build "$recipe/pkg" "$recipe/dpkg-deb.deb" >/dev/null
"$stamp" --package "$recipe/dpkg-deb.deb" "$recipe/templates/$deb"
make_puzzle() { printf %s "$ANSWER" | "$make" --out "$1" --template "$2" 2>&1; }
out=$(make_puzzle "$recipe/made" "$recipe/templates"); rc=$?
made_out=$out
expect "tolvane-make: made (exit $rc)" test $rc -eq 0 || echo "$out" | sed 's/^/  | /'
expect "tolvane-make: Tolvane.exe, Tolvane.html, the package, NOTICES.txt and SHA256SUMS" \
  test "$(cd "$recipe/made" && ls | tr '\n' ' ')" = "NOTICES.txt SHA256SUMS Tolvane.exe Tolvane.html $deb "
expect "tolvane-make: SHA256SUMS as sha256sum writes it" \
  test "$(cd "$recipe/made" && sha256sum NOTICES.txt Tolvane.exe Tolvane.html "$deb")" = "$(cat "$recipe/made/SHA256SUMS")"
# The package, as dpkg reads it: the stamped program, its md5sums line
# fitting it, every other entry as the template has it.
rm -rf "$recipe/unpacked" && dpkg-deb -R "$recipe/made/$deb" "$recipe/unpacked"
rm -f "$recipe/program" && "$stamp" "${A[@]}" "$recipe/pkg/usr/games/Tolvane" "$recipe/program"
expect "tolvane-make: the package's program is the template's program stamped" \
  cmp -s "$recipe/program" "$recipe/unpacked/usr/games/Tolvane"
expect "tolvane-make: the package's md5sums fits its program" \
  sh -c "cd '$recipe/unpacked' && md5sum --quiet -c DEBIAN/md5sums"
expect "tolvane-make: the package's listing is the template's" \
  test "$(dpkg-deb -c "$recipe/made/$deb")" = "$(dpkg-deb -c "$recipe/templates/$deb")"
for file in Tolvane.exe Tolvane.html "$deb"; do
  "$stamp" "${A[@]}" "$recipe/templates/$file" "$recipe/$file"
  expect "tolvane-make: $file is the stamper's" cmp -s "$recipe/$file" "$recipe/made/$file"
done
expect "tolvane-make: the chance piece in NOTICES.txt is noted" \
  grep -qF "note NOTICES.txt: NOTICES.txt holds piece 3 of the answer (UTF-8), as the demo build" <<<"$out"
expect "tolvane-make: the answer is in nothing it printed" sh -c "! grep -qF '$ANSWER' <<'OUT'
$out
OUT"
# A template that holds the whole answer: the file fails, nothing is written.
mkdir -p "$recipe/bad" && cp "$recipe/templates"/* "$recipe/bad/" && printf 'Rätsel-Nacht-42\n' >"$recipe/bad/NOTICES.txt"
out=$(make_puzzle "$recipe/refused" "$recipe/bad"); rc=$?
expect "tolvane-make, the answer in a template: refused (exit $rc)" test $rc -eq 1
expect "tolvane-make, the answer in a template: says so" grep -qF "FAIL NOTICES.txt: NOTICES.txt holds the answer (UTF-8)" <<<"$out"
expect "tolvane-make, the answer in a template: nothing written" test -z "$(ls -A "$recipe/refused")"
# The author's words: stamped as the stamper stamps them, shown by
# --identify; words that give away the answer or a piece, or do not fit,
# are refused and nothing is written.
CAPTION="Lantern 3" MESSAGE="Well done! Send your answer to the puzzle thread."
mkdir -p "$recipe/words"
out=$(printf %s "$ANSWER" | "$make" --out "$recipe/words" --template "$recipe/templates" \
  --caption "$CAPTION" --message "$MESSAGE" 2>&1); rc=$?
expect "tolvane-make with the author's words: made (exit $rc)" test $rc -eq 0 || echo "$out" | sed 's/^/  | /'
for file in Tolvane.exe Tolvane.html "$deb"; do
  rm -f "$recipe/words-$file"
  "$stamp" --caption "$CAPTION" --message "$MESSAGE" "${A[@]}" "$recipe/templates/$file" "$recipe/words-$file"
  expect "tolvane-make with words: $file is the stamper's" cmp -s "$recipe/words-$file" "$recipe/words/$file"
done
expect "--identify shows the author's words" grep -qF "its caption: \"$CAPTION\", its message: \"$MESSAGE\"" \
  <<<"$("$check" --identify --template "$work/demo" "$recipe/words/Tolvane.html")"
while IFS='|' read -r caption message says; do
  mkdir -p "$recipe/words-refused"
  out=$(printf %s "$ANSWER" | "$make" --out "$recipe/words-refused" --template "$recipe/templates" \
    --caption "$caption" --message "$message" 2>&1); rc=$?
  expect "tolvane-make, words '$caption' / '$message': refused (exit $rc)" test $rc -ne 0
  expect "tolvane-make, words '$caption' / '$message': says '$says'" grep -qF -- "$says" <<<"$out" || echo "$out" | sed 's/^/  | /'
  expect "tolvane-make, words '$caption' / '$message': nothing written" test -z "$(ls -A "$recipe/words-refused")"
done <<ROWS
Lantern 3|The answer is Rätsel-Nacht-42.|the message holds the answer (UTF-8)
Lantern 3|Begin with R?tsel- and go on|the message holds piece 1 of the answer, folded (UTF-8): solvers would read it there; write it without it
Nacht|Well done!|the caption holds piece 2 of the answer (UTF-8): solvers would read it there
Lantern 3|Say NACH twice|the message holds piece 2 of the answer, in other letter case, which the program takes alike
$(printf 'L%.0s' $(seq 41))|Well done!|the caption has 41 characters; it can hold 40
Lantern 3||the message is empty
ROWS
# --words: the demo's own words are read as any author's, before anything is
# made.
out=$(printf 'Quendral-2026-!' | "$make" --words 2>&1); rc=$?
expect "tolvane-make --words: the demo's caption gives Quendral-2026-!'s piece 1 away (exit $rc)" \
  eval 'test $rc -eq 1 && grep -qxF "the caption holds piece 1 of the answer (UTF-8): solvers would read it there; write it without it" <<<"$out"'
out=$(printf '%s' "$ANSWER" | "$make" --words --caption "Lantern 3" 2>&1); rc=$?
expect "tolvane-make --words: words that give nothing away pass (exit $rc)" test $rc -eq 0 -a -z "$out"
# Every fault of the words at once, so the author mends them in one go.
mkdir -p "$recipe/all-faults"
out=$(printf '%s' "$ANSWER" | "$make" --out "$recipe/all-faults" --template "$recipe/templates" \
  --caption "$(printf 'L%.0s' $(seq 41))" --message "Ends in t-42" 2>&1)
expect "tolvane-make: a caption too long and a message with a piece, both said" \
  eval 'grep -qF "the caption has 41 characters; it can hold 40" <<<"$out" &&
    grep -qF "the message holds piece 3 of the answer" <<<"$out" && test -z "$(ls -A "$recipe/all-faults")"'
# A program whose words block was changed by hand (a unit after the
# caption's end): the file is changed, not genuine.
cp "$recipe/words/Tolvane.exe" "$work/stray-words.exe"
at=$(grep -obUaP "$(printf 'L\\x00a\\x00n\\x00t\\x00e\\x00r\\x00n\\x00 \\x003\\x00')" "$work/stray-words.exe" | head -n 1 | cut -d: -f1)
printf 'x' | dd of="$work/stray-words.exe" bs=1 seek=$((at + 30)) conv=notrunc status=none
"$stamp" --set-checksum "$work/stray-words.exe"
identify "$work/stray-words.exe" "Changed: do not run it" "its caption and message were damaged"

printf 'mine\n' >"$recipe/taken/notes.txt"
out=$(make_puzzle "$recipe/taken" "$recipe/templates"); rc=$?
expect "tolvane-make into a folder that is not empty: refused (exit $rc), the folder kept" \
  test $rc -eq 2 -a "$(ls -A "$recipe/taken")" = notes.txt

expect "tolvane-make names the puzzle's fingerprint, as its digests and words give it" \
  grep -qxF "fingerprint $MADE_FINGERPRINT: publish this with your files, so solvers can tell your puzzle's files from others'" <<<"$made_out"

[ $fails -eq 0 ] && rm -rf "$work"
exit $fails
