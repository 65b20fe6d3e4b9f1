#!/bin/bash
# SPDX-License-Identifier: MIT
# make-puzzle.sh end to end: a custom answer with a non-ASCII character gives
# verified puzzle files; its failures leave no dist/ that looks complete.
# Checks the files with tools of their own (md5sum, dpkg, lintian, the
# desktop and AppStream validators), not with the script's verifier.
# usage: make_puzzle_test.sh SOURCE_DIR WORK_DIR
set -u -o pipefail
src=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
. "$(dirname "$0")/../support/expect.sh"

ANSWER='Rätsel-Nacht-42'
# the pieces, folded to one byte per UTF-16 unit ("ä" is hashed as "?")
D1=$(printf 'R?tsel-' | md5sum | cut -c1-32 | tr a-f A-F)
D2=$(printf 'Nach' | md5sum | cut -c1-32)
D3=$(printf 't-42' | md5sum | cut -c1-32)
DEMO=(349CC83A8280FFCAAB4ADC0CF19BBAF1 cc5c83d72ddbdf877eb9bedd3539ed31 7a0aaac919208e9a38193dec22feeb14)

# holds FILE TEXT ENCODING: FILE contains TEXT in ENCODING
holds() { python3 -c 'import sys; sys.exit(sys.argv[2].encode(sys.argv[3]) not in open(sys.argv[1], "rb").read())' "$@"; }
lacks() { ! holds "$@"; }
incomplete() { [ ! -e "$1" ] && [ -z "$(find "$(dirname "$1")" -maxdepth 1 -name '.make-puzzle.*')" ]; }

dist=$work/dist
printf '%s' "$ANSWER" | "$src/make-puzzle.sh" --out "$dist" >"$work/out.log" 2>"$work/err.log"
rc=$?
expect "make-puzzle.sh builds (exit $rc)" test $rc -eq 0
[ $rc -eq 0 ] || tail -40 "$work/err.log"
# The fingerprint by its definition: the first 16 hex digits of the SHA-256
# of the digests and the words, NUL between, in four groups.
fingerprint=$(printf '%s\0%s\0%s' "$D1$D2$D3" Quendral '请把答案回复到论坛公众号！' | sha256sum |
  cut -c1-16 | tr a-f A-F | sed 's/..../&-/g; s/-$//')
expect "the puzzle's fingerprint is shown, to publish with the files" \
  grep -qxF "Your puzzle's fingerprint: $fingerprint" "$work/out.log"
deb=$(find "$dist" -name 'tolvane_*_*.deb')
exe_sum() { grep ' Tolvane.exe$' "$1/SHA256SUMS"; }
expect "dist/ holds Tolvane.exe, Tolvane.html, the package, NOTICES.txt and SHA256SUMS" \
  test -f "$dist/Tolvane.exe" -a -f "$dist/Tolvane.html" -a -f "$dist/NOTICES.txt" -a -f "$dist/SHA256SUMS" -a -n "$deb"
# what each file owes, where an author hands it out: the exe's notices beside
# it, the page's inside it, the package's in its copyright file
notice() { grep -v '^$' "$src/resources/licenses/$1" | head -n 1; }
expect "NOTICES.txt: Tolvane's licence" grep -qF "Copyright (c) 2026 Tolvane developers" "$dist/NOTICES.txt"
expect "NOTICES.txt: the mingw-w64 runtime's notice, for the exe" grep -qF "$(notice mingw-w64-runtime.txt)" "$dist/NOTICES.txt"
for owed in emscripten.txt musl.txt; do
  expect "the page carries $owed's notice itself" grep -qF "$(notice $owed)" "$dist/Tolvane.html"
done
expect "the package is named tolvane_<version>_<arch>.deb" \
  test "$(basename "$deb")" = "tolvane_1.0.0.0_$(dpkg --print-architecture).deb"
expect "SHA256SUMS matches every file" sh -c "cd '$dist' && sha256sum --quiet -c SHA256SUMS"
expect "SHA256SUMS lists every file" \
  test "$(awk '{print $2}' "$dist/SHA256SUMS" | sort | tr '\n' ' ')" = "$(cd "$dist" && ls | grep -v SHA256SUMS | sort | tr '\n' ' ')"
expect "it prints the digests" grep -q "TOLVANE_DIGEST2 $D2" "$work/out.log"
expect "it warns never to publish the answer" grep -q "Never publish the" "$work/out.log"
expect "the answer is in nothing it printed" sh -c "! grep -q 'Nacht' '$work/out.log' '$work/err.log'"
expect "no build log holds the answer" sh -c "! grep -rq 'Nacht' '$src/build/puzzle'/*.log"

root=$work/root
dpkg -x "$deb" "$root"
program=$root/usr/games/Tolvane
expect "the package installs the program" test -x "$program"
expect "the package holds no digest tool" test -z "$(find "$root" -name 'tolvane-digests*')"
for size in 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/io.github.tolvane.Tolvane.png
  expect "icon at $size px" test "$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$icon")" = "${size}x$size"
done
expect "desktop entry valid (desktop-file-validate)" \
  desktop-file-validate "$root/usr/share/applications/io.github.tolvane.Tolvane.desktop"
expect "AppStream metadata valid (appstreamcli validate)" \
  appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.tolvane.Tolvane.metainfo.xml"
expect "its dependencies were computed (libqt6widgets6 among them)" \
  sh -c "dpkg-deb -f '$deb' Depends | grep -q libqt6widgets6"
lintian_out=$(lintian "$deb" 2>&1)
echo "$lintian_out" | sed 's/^/INFO lintian: /'
expect "lintian: no error" test -z "$(grep '^E:' <<<"$lintian_out")"
expect "the package's copyright file is machine-readable, MIT" \
  grep -qx 'License: MIT' "$root/usr/share/doc/tolvane/copyright"

# The page carries its program as base64: look at it decoded.
python3 -c 'import base64, re, sys
page = open(sys.argv[1], "rb").read()
sys.stdout.buffer.write(b"".join(base64.b64decode(m) for m in re.findall(rb"base64,([A-Za-z0-9+/=]{1000,})", page)))' \
  "$dist/Tolvane.html" >"$work/page-program.wasm"
expect "the page's program is WebAssembly" test "$(head -c 4 "$work/page-program.wasm" | od -An -c | tr -d ' ')" = '\0asm'

for file in "$dist/Tolvane.exe" "$program" "$work/page-program.wasm"; do
  for d in "$D1" "$D2" "$D3"; do
    expect "${file#"$work/"} holds this puzzle's digest $d" holds "$file" "$d" utf-16-le
  done
done
for file in "$dist/Tolvane.exe" "$program" "$dist/Tolvane.html" "$work/page-program.wasm"; do
  name=${file#"$work/"}
  for d in "${DEMO[@]}"; do
    expect "$name holds no demo digest $d" lacks "$file" "$d" utf-16-le
  done
  for secret in "$ANSWER" 'Rätsel-' Nach t-42; do
    for encoding in utf-8 utf-16-le; do
      expect "$name does not hold '$secret' ($encoding)" lacks "$file" "$secret" "$encoding"
    done
  done
done

# In the browser: the page accepts this answer, not the demo's.
/usr/bin/python3 "$src/tests/web/web_e2e.py" --page "$dist/Tolvane.html" --accepts "$ANSWER" \
  --rejects Tolvane-Demo-15 --rejects "R?tsel-Nacht-41"
expect "the page in Chromium: this answer, not the demo's" test $? -eq 0

# --check: all the files made, given together, are Tolvane with this
# puzzle's digests (the exe, the page and the package's program), NOTICES.txt
# the demo's, SHA256SUMS theirs; a copy with one byte changed is not, and
# says where.
cp "$dist/Tolvane.exe" "$work/changed.exe"
printf '\001' | dd of="$work/changed.exe" bs=1 seek=4096 conv=notrunc status=none
"$src/make-puzzle.sh" --check "$dist"/* >"$work/check.log" 2>&1
expect "--check: the puzzle files are genuine Tolvane, together (exit $?)" \
  test "$(grep -c "^genuine .*digests: $D1 $D2 $D3" "$work/check.log")" -eq 3 -a \
    "$(grep -c "^genuine " "$work/check.log")" -eq 5 -a \
    "$(grep -v '^make-puzzle: ' "$work/check.log" | head -n 1)" = "Genuine Tolvane"
expect "--check: the package is the demo's but for its program's digests and words" \
  grep -q "^genuine   tolvane_.*\.deb: Tolvane's Linux package: the demo package but for its program's digests and words" "$work/check.log" || sed 's/^/  | /' "$work/check.log"
"$src/make-puzzle.sh" --check "$src/build/puzzle/templates/$(basename "$deb")" >"$work/check.log" 2>&1
expect "--check: the demo package carries the demo's digests, unchanged" \
  grep -q "^genuine   tolvane_.*\.deb: .*digests: 349CC83A8280FFCAAB4ADC0CF19BBAF1 .* (the demo's, unchanged)" "$work/check.log" ||
  sed 's/^/  | /' "$work/check.log"
"$src/make-puzzle.sh" --check "$work/changed.exe" >"$work/check.log" 2>&1
expect "--check: a changed byte is found (exit $?)" \
  grep -q "^changed   changed.exe: the program's .* was changed (.*byte 4,096 (0x1000)" "$work/check.log"
expect "--check: and it says not to run it" grep -q "^Changed: do not run it$" "$work/check.log"

# Chance is not a leak: an ordinary answer whose piece "Info" is in the demo
# exe by chance (every Windows program's version record names its
# "StringFileInfo", in UTF-16) is made, the piece noted.
printf 'Navigation-Info' | "$src/make-puzzle.sh" --out "$work/navigation" >"$work/out.log" 2>"$work/err.log"
expect "Navigation-Info is made (exit $?)" test -f "$work/navigation/SHA256SUMS"
expect "its chance piece in Tolvane.exe is noted, not failed" \
  grep -q "note Tolvane.exe: .*piece 3 of the answer.*chance" "$work/err.log"
expect "its exe is the demo build stamped: it holds the new digests" \
  test "$("$src/build/puzzle/tool/tools/tolvane-stamp" --read "$work/navigation/Tolvane.exe")" = \
       "$(printf Navigat | md5sum | cut -c1-32 | tr a-f A-F) $(printf ion- | md5sum | cut -c1-32) $(printf Info | md5sum | cut -c1-32)"
# Its package as a solver installs it, with dpkg: the program opens the box
# for this answer.
bash "$src/tests/e2e/installed_package.sh" "$work/navigation"/tolvane_*.deb "$work/installed" Navigation-Info \
  >"$work/installed.log" 2>&1
expect "the package installs with dpkg, and its program opens the box for the answer (exit $?)" \
  grep -q "^0 failed" "$work/installed.log" || sed 's/^/  | /' "$work/installed.log"

# The author's words: the thread's Lantern 3, then a message from a file with
# a line break and a backslash. Each exe, page and package is the stamper's
# with those words.
stamper=$src/build/puzzle/tool/tools/tolvane-stamp
NAV=("$(printf Navigat | md5sum | cut -c1-32 | tr a-f A-F)" "$(printf ion- | md5sum | cut -c1-32)" "$(printf 2024 | md5sum | cut -c1-32)")
printf 'Navigation-2024' | "$src/make-puzzle.sh" --out "$work/lantern" --caption "Lantern 3" \
  --message "Well done! Send your answer to the puzzle thread." >"$work/out.log" 2>"$work/err.log"
expect "Lantern 3 is made (exit $?)" test -f "$work/lantern/SHA256SUMS" || tail -n 5 "$work/err.log"
printf 'Line one \\o/\r\nline two\n' >"$work/message.txt"
printf 'Navigation-2024' | "$src/make-puzzle.sh" --out "$work/two-lines" --caption "灯谜 3" \
  --message-file "$work/message.txt" >"$work/out.log" 2>"$work/err.log"
expect "a message of two lines, from a file, is made (exit $?)" test -f "$work/two-lines/SHA256SUMS" || tail -n 5 "$work/err.log"
# same_as_stamped FOLDER CAPTION MESSAGE
same_as_stamped() {
  local file
  for file in Tolvane.exe Tolvane.html "$(basename "$deb")"; do
    rm -f "$work/words-$file"
    "$stamper" --caption "$2" --message "$3" "${NAV[@]}" "$src/build/puzzle/templates/$file" "$work/words-$file"
    expect "$1: $file is the demo's stamped with these digests and words" cmp -s "$work/words-$file" "$work/$1/$file"
  done
}
same_as_stamped lantern "Lantern 3" "Well done! Send your answer to the puzzle thread."
same_as_stamped two-lines "灯谜 3" "$(printf 'Line one \\o/\nline two')"
printf 'Navigation-2024' | "$src/make-puzzle.sh" --out "$work/giveaway" --message "It ends in 2024" >"$work/out.log" 2>"$work/err.log"
expect "a message with a piece of the answer: refused, nothing made (exit $?)" test ! -e "$work/giveaway"
expect "a message with a piece of the answer: says so" grep -q "the message holds piece 3 of the answer" "$work/err.log"
# A piece hidden behind an invisible character: refused before anything is
# built.
printf 'Navigation-2024' | "$src/make-puzzle.sh" --out "$work/hidden" --message "$(printf 'Say 20\u200b24')" \
  >"$work/out.log" 2>"$work/err.log"
rc=$?
expect "a message hiding a piece behind U+200B: refused before anything is built (exit $rc)" \
  eval 'test $rc -eq 2 -a ! -e "$work/hidden" && ! grep -q "building this answer" "$work/err.log"'
expect "a message hiding a piece behind U+200B: says so" \
  grep -qF "the message holds piece 3 of the answer, behind full-width letters, invisible characters or a reversal" "$work/err.log"
printf 'Navigation-2024' | "$src/make-puzzle.sh" --out "$work/long" --caption "$(printf 'L%.0s' $(seq 41))" >"$work/out.log" 2>"$work/err.log"
rc=$?
expect "a caption too long: refused before anything is built (exit $rc)" test $rc -eq 2 -a ! -e "$work/long"
expect "a caption too long: says so, naming no internal tool" \
  eval 'grep -q "^make-puzzle: the caption has 41 characters; it can hold 40: nothing was made" "$work/err.log" && ! grep -q "tolvane-stamp:" "$work/err.log"' 
# A message file is UTF-8 text: NUL bytes, UTF-16 (an ASCII text in UTF-16BE
# among them) and a legacy code page are refused, not read as something else.
printf 'Well\0done' >"$work/nul.txt"
printf 'Well done' | iconv -t UTF-16BE >"$work/utf16be.txt"
printf 'Well done \xC4\xE3' >"$work/gbk.txt"
while IFS='|' read -r file says; do
  printf 'Navigation-2024' | "$src/make-puzzle.sh" --out "$work/words-file" --message-file "$work/$file" >/dev/null 2>"$work/err.log"
  rc=$?
  expect "--message-file $file: refused before anything is built (exit $rc)" test $rc -eq 2 -a ! -e "$work/words-file"
  expect "--message-file $file: says '$says'" grep -qF "$says" "$work/err.log"
done <<ROWS
nul.txt|holds NUL bytes, as UTF-16 text does: save it as UTF-8 text
utf16be.txt|holds NUL bytes
gbk.txt|is not UTF-8 text: save it as UTF-8
ROWS

# Answers in Chinese: all fifteen non-ASCII is solved by any such text, and
# is made only when the author says so; one such piece is made as it is.
CHINESE='请把答案回复到论坛公众号的谜底'
printf '%s' "$CHINESE" | "$src/make-puzzle.sh" --out "$work/chinese" >"$work/out.log" 2>"$work/err.log"
rc=$?
expect "all non-ASCII from a pipe: refused with exit 2 (exit $rc)" test $rc -eq 2
expect "all non-ASCII: the plain sentence comes first" \
  sh -c "head -n 1 '$work/out.log' | grep -q '^WARNING: Any 15 non-ASCII characters solve this puzzle'"
expect "all non-ASCII: says how to make it all the same" grep -q -- "--allow-any-text" "$work/err.log"
expect "all non-ASCII: nothing made" test ! -e "$work/chinese"
printf '%s' "$CHINESE" | "$src/make-puzzle.sh" --out "$work/chinese" --allow-any-text >/dev/null 2>&1
expect "all non-ASCII with --allow-any-text: made" test -f "$work/chinese/SHA256SUMS"
# Sealed: the same all-Chinese answer, no question asked (nothing is folded).
# Each file is the demo build with its seal and caption, and holds neither the
# answer, a piece, a piece's digest nor the message; the package too.
. "$(dirname "$0")/../support/sealed-puzzle.sh"
salt=00112233445566778899aabbccddeeff
printf '%s' "$SEALED_ANSWER" | "$src/make-puzzle.sh" --out "$work/sealed" --sealed --salt "$salt" \
  --caption "$SEALED_CAPTION" --message "Next clue: the $SEALED_MESSAGE_WORDS" >"$work/out.log" 2>"$work/err.log"
expect "sealed, all non-ASCII: made (exit $?)" test -f "$work/sealed/SHA256SUMS" || tail -n 5 "$work/err.log"
expect "sealed: the report opens with the sealed grade" grep -qE "^(Weak|Fair|Strong): " "$work/out.log"
# Nothing a search could start from: no piece's digest (a fast hash of part
# of the answer), and none of the usual kind's words, which judge pieces and
# folding a sealed puzzle does not have.
for said in TOLVANE_DIGEST "$(python3 -c 'import sys; print("".join(c if ord(c) < 128 else "?" for c in sys.argv[1][:7]), end="")' "$SEALED_ANSWER" | md5sum | cut -c1-8)" \
  "Any 15 non-ASCII" "piece 1 (characters" "hashed as '?'" folded; do
  expect "sealed: nothing printed says '$said'" sh -c "! grep -qiF -- \"\$1\" '$work/out.log' '$work/err.log'" _ "$said"
done
read -r -a seal <<<"$("$stamper" --read "$work/sealed/Tolvane.exe" 2>/dev/null) - - -"
expect "sealed: Tolvane.exe is sealed, with this salt" test "${seal[0]:-}" = sealed -a "${seal[1]:24:32}" = "$salt"
for file in Tolvane.exe Tolvane.html "$(basename "$deb")"; do
  rm -f "$work/restamped"
  expect "sealed: $file is the demo build stamped with its seal, byte for byte" sh -c \
    "'$stamper' --caption '$SEALED_CAPTION' sealed '${seal[1]:-x}' '${seal[2]:-x}' '$src/build/puzzle/templates/$file' '$work/restamped' 2>/dev/null && cmp -s '$work/restamped' '$work/sealed/$file'"
done
deb=$(ls "$work/sealed"/tolvane_*.deb)
rm -rf "$work/sealed-deb" && dpkg-deb -x "$deb" "$work/sealed-deb"
expect "sealed: no file holds the answer, its first piece or the message (UTF-8, UTF-16LE)" python3 -c '
import os, sys
needles = [t.encode(f) for t in sys.argv[3:] for f in ("utf-8", "utf-16-le")]
for top in sys.argv[1:3]:
    for root, _, names in os.walk(top):
        for name in names:
            data = open(os.path.join(root, name), "rb").read()
            if any(n in data for n in needles):
                sys.exit(name)
' "$work/sealed" "$work/sealed-deb" "$SEALED_ANSWER" "${SEALED_ANSWER:0:7}" "$SEALED_MESSAGE_WORDS"
# The puzzle check against the answer, as for the usual kind: the seal each
# file holds opens with this answer, and with no other.
checker=$src/build/puzzle/tool/tools/tolvane-check
sealed_files=("$work/sealed/Tolvane.exe" "$work/sealed/Tolvane.html" "$work/sealed/NOTICES.txt" "$work/sealed"/tolvane_*.deb)
out=$(printf '%s' "$SEALED_ANSWER" | "$checker" --key "${seal[@]:0:3}" \
  --template "$src/build/puzzle/templates" "${sealed_files[@]}" 2>&1)
expect "sealed: tolvane-check --key passes every file with the answer (exit $?)" \
  test "$(grep -c '^ok .*this puzzle.s seal, which opens with the answer' <<<"$out")" -eq 4 || echo "$out" | sed 's/^/  | /'
out=$(printf '%s' "$SEALED_WRONG" | "$checker" --key "${seal[@]:0:3}" "$work/sealed/Tolvane.exe" 2>&1)
expect "sealed: tolvane-check --key fails another answer (exit $?)" \
  grep -q "its seal does not open with this answer" <<<"$out"
"$src/make-puzzle.sh" --check "$work/sealed"/* >"$work/check.log" 2>/dev/null
expect "sealed: --check finds the files genuine" test "$(head -n 1 "$work/check.log")" = "Genuine Tolvane"
expect "sealed: --check calls the package a sealed puzzle's, with the set's one fingerprint, and no digests" \
  sh -c 'grep -q "^genuine   tolvane_.*\.deb: Tolvane.s Linux package, a sealed puzzle: .*seal and caption; its puzzle.s fingerprint: " "$1" &&
    ! grep -q "digests: " "$1" && test "$(grep -o "fingerprint: [0-9A-F-]*" "$1" | sort -u | wc -l)" -eq 1' _ "$work/check.log" ||
  sed 's/^/  | /' "$work/check.log"

# Builds of one's own: the Linux program built with a puzzle's digests, or
# with its seal and caption, and packaged, is that puzzle's package, byte for
# byte (the exe and the page are held to theirs in their own trees' tests).
own_build() {
  local name=$1 folder=$2 tree=$work/own-$1
  shift 2
  (cd "$src" && cmake --preset app -B "$tree" -DCMAKE_INSTALL_BINDIR=games -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@" &&
    cmake --build "$tree" --target Tolvane -j2 &&
    tools/shell/package-linux.sh "$tree" "$stamper" "$tree/own.deb") >"$tree.log" 2>&1
  expect "a build of its own with the $name: its package is the puzzle's, byte for byte" \
    cmp "$tree/own.deb" "$folder"/tolvane_*.deb || tail -n 5 "$tree.log"
  rm -rf "$tree"
}
own_build digests "$work/navigation" -DTOLVANE_DIGEST1="${NAV[0]}" -DTOLVANE_DIGEST2="${NAV[1]}" \
  -DTOLVANE_DIGEST3="$(printf Info | md5sum | cut -c1-32)"
own_build seal "$work/sealed" -DTOLVANE_SEAL="${seal[1]}" -DTOLVANE_SEALED_MESSAGE="${seal[2]}" \
  -DTOLVANE_CAPTION="$SEALED_CAPTION"

printf '%s' 'Rätsel-谜底谜底-420' | "$src/make-puzzle.sh" --out "$work/one-piece" >"$work/out.log" 2>&1
expect "one piece all non-ASCII: made, that piece nothing to search" \
  sh -c "test -f '$work/one-piece/SHA256SUMS' && grep -q 'Piece 2 is accepted for any non-ASCII text' '$work/out.log'"

# Failures: each exits non-zero, says why, makes nothing and leaves the
# dist/ from before as it was.
before=$(cat "$dist/SHA256SUMS")
stub=$work/stub
mkdir -p "$stub"
printf '#!/bin/sh\necho "simulated build failure" >&2\nexit 1\n' >"$stub/cmake"
chmod +x "$stub/cmake"
while IFS='|' read -r name input env argument message; do
  # A build runs only after the sources changed: as if they had.
  [ "$name" != "a build that fails" ] || rm -f "$src/build/puzzle/built-from"
  printf "$input" | env $env "$src/make-puzzle.sh" --out "$work/none" $argument >"$work/out.log" 2>"$work/err.log"
  rc=$?
  expect "$name: exits non-zero (exit $rc)" test $rc -ne 0
  expect "$name: says why ($message)" grep -q "$message" "$work/err.log"
  expect "$name: no staging folder left" incomplete "$work/none"
  expect "$name: the dist/ from before is as it was" test "$(cat "$dist/SHA256SUMS")" = "$before"
  expect "$name: the answer is in nothing it printed" sh -c "! grep -q 'Nacht' '$work/out.log' '$work/err.log'"
done <<ROWS
invalid UTF-8|R\xe4tsel-Nacht-42|LC_ALL=C.UTF-8||not valid UTF-8
wrong length|Rätsel-Nacht-4|LC_ALL=C.UTF-8||has 14 characters; it needs exactly 15
a NUL byte|Rätsel-Nacht\000-42|LC_ALL=C.UTF-8||holds a NUL character
a build that fails|$ANSWER|PATH=$stub:$PATH||failed; the whole log is
the answer as an argument|$ANSWER|LC_ALL=C.UTF-8|Rätsel-Nacht-42|not repeated here
ROWS

# The output folder, as git clone takes one: absent or empty, never another.
# An author's own is refused and kept, a relative --out is the author's, not
# the checkout's, and a symbolic link anywhere on the path given is refused.
mine=$work/mine
mkdir -p "$mine" && echo "the author's notes" >"$mine/notes.txt"
for run in first second; do
  printf '%s' "$ANSWER" | "$src/make-puzzle.sh" --out "$mine" >/dev/null 2>"$work/err.log"
  expect "an author's folder as --out is refused ($run run, exit $?)" grep -q "$mine is taken" "$work/err.log"
done
expect "the author's file is where it was, as it was" test "$(cat "$mine/notes.txt")" = "the author's notes"
expect "and nothing else is there" test "$(ls -A "$mine")" = notes.txt
(cd "$mine" && printf '%s' "$ANSWER" | "$src/make-puzzle.sh" --out . >/dev/null 2>"$work/err.log")
expect "--out . from another folder means that folder (refused here)" grep -q "$mine is taken" "$work/err.log"
printf '%s' "$ANSWER" | "$src/make-puzzle.sh" --out "$src/.." >/dev/null 2>"$work/err.log"
expect "a folder holding the source tree is refused" grep -q "is taken" "$work/err.log"
mkdir -p "$work/empty"
printf '%s' "$ANSWER" | "$src/make-puzzle.sh" --out "$work/empty" >/dev/null 2>"$work/err.log"
expect "an empty folder takes the files (exit $?)" test "$(exe_sum "$work/empty")" = "$(exe_sum "$dist")"

mkdir -p "$work/real" "$work/real/sub"
ln -s "$work/nowhere/dist" "$work/dangling"
ln -s "$work/real" "$work/link"
# Each row: where the author stands, and the --out given.
while IFS='|' read -r name here given; do
  (cd "$here" && printf '%s' "$ANSWER" | "$src/make-puzzle.sh" --out "$given" >/dev/null 2>"$work/err.log")
  expect "$name: refused (exit $?)" grep -qF "is a symbolic link" "$work/err.log"
done <<ROWS
a dangling symbolic link|$work|$work/dangling
a link to an empty folder, with slashes after it|$work|$work/link//
a link on the way|$work|$work/link/sub
a link on the way, relative|$work/real|../link/sub/new
ROWS
expect "symbolic links: nothing made where they point"   test ! -e "$work/nowhere" -a -z "$(ls -A "$work/real/sub")"

# A folder others can write to, unless sticky as /tmp is: another user could
# rename the staging folder there and put one of theirs in its place; or
# rename a private folder of the author's inside it, however far up.
mkdir -p "$work/shared" "$work/group" "$work/sticky" "$work/above/mine"
chmod 0777 "$work/shared" "$work/above" && chmod 0775 "$work/group" && chmod 1777 "$work/sticky"
chmod 0700 "$work/above/mine"
printf '%s' "$ANSWER" | "$src/make-puzzle.sh" --out "$work/above/mine/p" >/dev/null 2>"$work/err.log"
expect "an output folder in a private folder inside a shared one: refused (exit $?), nothing made" \
  eval 'grep -qF "is made in $work/above, which others can write to" "$work/err.log" && test -z "$(ls -A "$work/above/mine")"'
for folder in shared group; do
  printf '%s' "$ANSWER" | "$src/make-puzzle.sh" --out "$work/$folder/p" >/dev/null 2>"$work/err.log"
  expect "an output folder in a $folder folder that is not sticky: refused (exit $?), nothing made" \
    eval 'grep -qF "which others can write to (and it is not sticky, as /tmp is)" "$work/err.log" && test -z "$(ls -A "$work/$folder")"'
done
printf '%s' "$ANSWER" | "$src/make-puzzle.sh" --out "$work/sticky/p" >/dev/null 2>"$work/err.log"
expect "an output folder in a sticky shared folder takes the files (exit $?), readable by all" \
  test "$(exe_sum "$work/sticky/p")" = "$(exe_sum "$dist")" -a "$(stat -c %a "$work/sticky/p" "$work/sticky/p/Tolvane.exe" | tr '\n' ' ')" = "755 644 "

# A folder filled while the files are made: the rename finds it, and it is
# kept as it is; the run leaves nothing behind.
late=$work/late
mkdir -p "$late"
printf '#!/bin/sh
mkdir -p "%s" && echo "made during the build" >"%s/late.txt"
exec "%s" "$@"
'   "$work/race" "$work/race" "$(command -v dpkg)" >"$late/dpkg"
chmod +x "$late/dpkg"
printf '%s' "$ANSWER" | env PATH="$late:$PATH" "$src/make-puzzle.sh" --out "$work/race" >/dev/null 2>"$work/err.log"
expect "a folder filled during the build: refused (exit $?)" grep -qF "$work/race is taken" "$work/err.log"
expect "a folder filled during the build: kept as it was, no staging folder beside it" \
  test "$(ls -A "$work/race")" = late.txt -a -z "$(find "$work" -maxdepth 1 -name '.make-puzzle.*')"

# By default each puzzle gets a folder of its own in dist/, named from its
# fingerprint; a second run of the same puzzle is refused with what to do.
first=${fingerprint//-/}
first=$src/dist/puzzle-${first:0:8}
first=${first,,}
if [ -e "$first" ]; then
  echo "SKIP the default folder: $first is there from before"
else
  for run in first second; do
    printf '%s' "$ANSWER" | "$src/make-puzzle.sh" >"$work/out.log" 2>"$work/err.log"
    echo "rc $?" >>"$work/err.log"
  done
  expect "by default into dist/puzzle-<8 digits of the fingerprint>" test "$(exe_sum "$first")" = "$(exe_sum "$dist")"
  expect "the same puzzle again: refused, with what to do" \
    grep -q "$first is taken (it is not an empty folder): name a new one with --out, or move it away" "$work/err.log"
  rm -r -- "$first"
  rmdir -- "$src/dist" 2>/dev/null
fi

# The build trees are their owner's alone, and nothing made for a puzzle
# stays in them.
expect "no puzzle's files stay in the build trees" test ! -e "$src/build/puzzle/made"
for path in build/puzzle; do
  mode=$(stat -c %a "$src/$path")
  expect "$path: its owner's alone (mode $mode)" test $((8#$mode & 8#077)) -eq 0
done

# The answer under shell options: not traced, not exported to any process.
printf '%s' "$ANSWER" | bash -x "$src/make-puzzle.sh" --out "$work/traced" >/dev/null 2>"$work/err.log"
expect "bash -x: made (exit $?), the answer in no trace" \
  sh -c "test -f '$work/traced/SHA256SUMS' && ! grep -q 'Nacht' '$work/err.log'"
printf '%s' "$ANSWER" | env SHELLOPTS=xtrace "$src/make-puzzle.sh" --out "$work/traced2" >/dev/null 2>"$work/err.log"
expect "SHELLOPTS=xtrace: the answer in no trace" sh -c "! grep -q 'Nacht' '$work/err.log'"
spy=$work/spy
mkdir -p "$spy"
for tool in python3 cpack cmake find sha256sum; do
  real=$(command -v $tool)
  printf '#!/bin/sh\nenv >>"%s/env.txt"\nexec "%s" "$@"\n' "$spy" "$real" >"$spy/$tool"
  chmod +x "$spy/$tool"
done
printf '%s' "$ANSWER" | env SHELLOPTS=allexport PATH="$spy:$PATH" "$src/make-puzzle.sh" \
  --out "$work/exported" >/dev/null 2>"$work/err.log"
expect "SHELLOPTS=allexport: made" test -f "$work/exported/SHA256SUMS"
expect "SHELLOPTS=allexport: no process's environment holds the answer" \
  sh -c "test -s '$spy/env.txt' && ! grep -q 'Nacht' '$spy/env.txt'"

# On a terminal: the words asked for (Enter keeps the demo's), the answer
# without echo, then a yes; "n" stops it, and so does Ctrl+C at that last
# question. Neither leaves anything behind.
tty_run() {
  python3 - "$src/make-puzzle.sh" "$work/tty" "$ANSWER" "$1" >"$work/tty.log" 2>&1 <<'PY'
import os, pty, sys, time
script, dist, answer, how = sys.argv[1:]
pid, fd = pty.fork()
if pid == 0:
    os.execv(script, [script, "--out", dist])
seen = b""
def until(text, timeout=600):
    global seen
    end = time.time() + timeout
    while text not in seen and time.time() < end:
        try:
            seen += os.read(fd, 4096)
        except OSError:
            break
    return text in seen
for prompt in (b"at most 40 characters (Enter: \"Quendral\"): ", b"at most 120 characters (Enter: "):
    if until(prompt):
        if how == "no" and b"40" in prompt:
            # A caption too long is asked for again.
            os.write(fd, b"L" * 41 + b"\n")
            until(b"type it again")
            end = time.time() + 60
            while seen.count(prompt) < 2 and time.time() < end:
                seen += os.read(fd, 4096)
        os.write(fd, b"Lantern 3\n" if how == "ctrl-c" and b"40" in prompt else b"\n")
def until_count(text, count, timeout=60):
    """Whether TEXT has come COUNT times: a prompt asked again."""
    global seen
    end = time.time() + timeout
    while seen.count(text) < count and time.time() < end:
        try:
            seen += os.read(fd, 4096)
        except OSError:
            break
    return seen.count(text) >= count
first, again = b"characters, not echoed): ", b"The answer again, to be sure (not echoed): "
if until(first):
    if how == "no":
        # An answer one character short is asked for again; so is one typed
        # differently the second time (the last letter changed).
        os.write(fd, answer[:-1].encode() + b"\n")
        until_count(first, 2)
        os.write(fd, answer.encode() + b"\n")
        until_count(again, 1)
        os.write(fd, answer[:-1].encode() + b"3\n")
        until_count(first, 3)
    os.write(fd, answer.encode() + b"\n")
    if until_count(again, 2 if how == "no" else 1):
        os.write(fd, answer.encode() + b"\n")
    if until(b"[y/N] "):
        # As a person would, a moment after the question shows: bash reads
        # on past a signal that comes before its read has begun.
        time.sleep(0.5)
        os.write(fd, b"n\n" if how == "no" else b"\x03")
until(b"no puzzle files were made" if how == "no" else b"\0", 60)
# A run that does not end is ended, and says so, rather than the test hanging.
for _ in range(100):
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        break
    time.sleep(0.1)
else:
    os.kill(pid, 9)
    _, status = os.waitpid(pid, 0)
print("exit", os.waitstatus_to_exitcode(status))
print("echoed" if answer.encode() in seen else "not echoed")
print(seen.decode(errors="replace"))
PY
}
tty_run no
expect "terminal, no yes: exits non-zero" grep -qx "exit 1" "$work/tty.log"
expect "terminal, no yes: the answer is not echoed" grep -qx "not echoed" "$work/tty.log"
expect "terminal, no yes: says why" grep -q "not made: the answer was not confirmed" "$work/tty.log"
expect "terminal: it asks for the window's caption and the box's words, their room stated, the demo's offered" \
  grep -q 'What the box says for the right answer, one line, at most 120 characters (Enter: "请把答案回复到论坛公众号！")' "$work/tty.log"
expect "terminal: an answer one character short is asked for again" \
  grep -q '^make-puzzle: the answer has 14 characters; it needs exactly 15 .*; type it again' "$work/tty.log"
expect "terminal: the answer is asked twice, and typed differently the second time, asked for again" \
  grep -q '^make-puzzle: the two answers typed differ; type it again' "$work/tty.log"
expect "terminal: a caption too long is asked for again, in the author's terms" \
  grep -q '^make-puzzle: the caption has 41 characters; it can hold 40; type it again' "$work/tty.log"
expect "terminal, no yes: nothing left" incomplete "$work/tty"
expect "terminal, no yes: the dist/ from before is as it was" test "$(cat "$dist/SHA256SUMS")" = "$before"
tty_run ctrl-c
expect "terminal, Ctrl+C at the last question: ends it ($(grep '^exit' "$work/tty.log"))" \
  grep -qx 'exit 130' "$work/tty.log"
expect "terminal, Ctrl+C at the last question: nothing left" incomplete "$work/tty"
expect "terminal, Ctrl+C at the last question: the dist/ from before is as it was" \
  test "$(cat "$dist/SHA256SUMS")" = "$before"

# Ctrl+Z and fg at the answer prompt, from an interactive shell: the answer
# is nowhere on the screen.
python3 "$src/tests/support/suspend_at_prompt.py" "characters, not echoed): " "$ANSWER" \
  --then "to be sure (not echoed): " "$ANSWER" --then "[y/N] " n \
  -- "$src/make-puzzle.sh" --out "$work/tty" --caption "Lantern 3" --message "Well done!" >"$work/tty.log" 2>&1
while read -r verdict what; do
  case $verdict in PASS) pass "terminal, Ctrl+Z at the prompt: $what" ;; FAIL) fail "terminal, Ctrl+Z at the prompt: $what" ;; esac
done <"$work/tty.log"
expect "terminal, Ctrl+Z at the prompt: every check ran" test "$(grep -c '^PASS\|^FAIL' "$work/tty.log")" -eq 6

echo "$fails failed"
rm -rf "$work"
exit $fails
