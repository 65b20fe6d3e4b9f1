#!/bin/bash
# SPDX-License-Identifier: MIT
# The release-file check make-puzzle.sh relies on, each fault on a small
# fixture: it must name the file and the fault, and pass a sound file.
# usage: verify_release_test.sh SOURCE_DIR WORK_DIR
set -u -o pipefail
src=$1 work=$2
rm -rf "$work" && mkdir -p "$work/source"
fails=0
expect() { local d=$1; shift; if "$@"; then echo "PASS $d"; else echo "FAIL $d"; fails=$((fails + 1)); fi; }

ANSWER='Bright-Sky-2026'
D=(1111111111111111111111111111111A 2222222222222222222222222222222b 3333333333333333333333333333333c)
DEMO=349CC83A8280FFCAAB4ADC0CF19BBAF1
u16() { printf %s "$1" | iconv -f UTF-8 -t UTF-16LE; }
program() { printf 'head'; for d in "$@"; do u16 "$d"; done; printf 'tail'; }

# name | what the file holds | the message it must give
program "${D[@]}" >"$work/sound.bin"
program "${D[@]}" "$ANSWER" >"$work/answer.bin"
{ program "${D[@]}"; printf 'Bright-'; } >"$work/piece1.bin"
{ program "${D[@]}"; u16 Sky-; } >"$work/piece2.bin"
program "${D[0]}" "${D[2]}" >"$work/no-digest2.bin"
program "${D[@]}" "$DEMO" >"$work/demo.bin"
b64=$(program "${D[@]}" "$ANSWER" | base64 -w0)
printf '<script>var w="data:application/octet-stream;base64,%s";</script>' "$b64" >"$work/page.html"
printf 'released 2026-12-13\n' >"$work/source/notes.txt"
cp "$work/source/notes.txt" "$work/static.txt"

verify() {
  printf %s "$ANSWER" | python3 "$src/tools/verify-release.py" --digests "${D[@]}" --not "$DEMO" \
    --source "$work/source" "$1" 2>&1
}
while IFS='|' read -r file ok message; do
  out=$(verify "$work/$file"); rc=$?
  if [ "$ok" = yes ]; then
    expect "$file passes (exit $rc)" test $rc -eq 0
  else
    expect "$file fails (exit $rc)" test $rc -eq 1
  fi
  expect "$file: says '$message'" grep -qF "$message" <<<"$out"
  expect "$file: does not print the answer" sh -c "! grep -q Bright-Sky <<'OUT'
$out
OUT"
done <<'ROWS'
sound.bin|yes|ok   
answer.bin|no|answer.bin holds the answer (UTF-16LE)
piece1.bin|no|piece1.bin holds piece 1 of the answer (UTF-8)
piece2.bin|no|piece2.bin holds piece 2 of the answer (UTF-16LE)
no-digest2.bin|no|does not hold this puzzle's digest 2
demo.bin|no|holds another puzzle's digest 349CC83A8280FFCAAB4ADC0CF19BBAF1
page.html|no|page.html (embedded data 1) holds the answer (UTF-16LE)
static.txt|yes|static.txt holds piece 3 of the answer (UTF-8), as the source file it is copied from does
ROWS

rm -rf "$work"
exit $fails
