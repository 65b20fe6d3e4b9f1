#!/bin/bash
# SPDX-License-Identifier: MIT
# The puzzle check (tolvane-check --digests), each fault on a small fixture:
# it must name the file and the fault, and pass a sound file.
# The same table holds the author's page's code to the native one: the
# programs may be the page's code compiled for Node, packages and all.
# usage: check_test.sh WORK_DIR TOLVANE-STAMP TOLVANE-CHECK TOLVANE-MAKE
set -u -o pipefail
work=$1 stamp=$2 check=$3 make=$4
support=$(cd "$(dirname "$0")/../support" && pwd)
. "$support/expect.sh"
. "$(dirname "$0")/fixtures.sh"

verify() {
  printf %s "$2" | "$check" --digests "${D[@]}" --not "$DEMO" --source "$work/source" \
    --template "$work/template" "$1" 2>&1
}
while IFS='|' read -r file ok message answer; do
  answer=${answer:-$ANSWER}
  out=$(verify "$work/$file" "$answer"); rc=$?
  if [ "$ok" = yes ]; then
    expect "$file passes (exit $rc)" test $rc -eq 0
  else
    expect "$file fails (exit $rc)" test $rc -eq 1
  fi
  expect "$file: says '$message'" grep -qF "$message" <<<"$out" || echo "$out" | sed 's/^/  | /'
  expect "$file: does not print the answer" sh -c "! grep -qF '$answer' <<'OUT'
$out
OUT"
done <<'ROWS'
sound.bin|yes|ok   
answer.bin|no|answer.bin holds the answer (UTF-16LE)
piece1.bin|no|piece1.bin holds piece 1 of the answer (UTF-8)
piece2.bin|no|piece2.bin holds piece 2 of the answer (UTF-16LE)
utf16be.bin|no|utf16be.bin holds piece 2 of the answer (UTF-16BE)
utf32le.bin|no|utf32le.bin holds piece 2 of the answer (UTF-32LE)
folded.bin|no|folded.bin holds the answer, folded (UTF-8)
folded-piece.bin|no|folded-piece.bin holds piece 1 of the answer, folded (UTF-16LE)
piece2.bin|yes|ok   |😀Sternchen-424
other-digests.bin|no|holds the digests 1111111111111111111111111111111A 2222222222222222222222222222222b 4444444444444444444444444444444d, not this puzzle's
extra-digest.bin|no|holds digest-like hex digits outside its digest block
demo.bin|no|holds another puzzle's digest 349CC83A8280FFCAAB4ADC0CF19BBAF1
demo-lower.bin|no|holds another puzzle's digest 349CC83A8280FFCAAB4ADC0CF19BBAF1 (UTF-8)
name.bin|yes|ok   |TolvaneNacht-42
no-block.bin|no|holds no digest block
two-blocks.bin|no|more than one digest block
page.html|no|page.html (base64 at byte 52) holds the answer (UTF-16LE)
wrapped.html|no|wrapped.html (base64 at byte 6) holds piece 2 of the answer (UTF-16LE)
atob.html|no|) holds piece 3 of the answer (UTF-8)
charset.html|no|) holds piece 2 of the answer (UTF-8)
static.txt|yes|static.txt holds piece 3 of the answer (UTF-8), as the demo build or the source file
stamped.bin|yes|stamped.bin holds piece 3 of the answer (UTF-8), as the demo build
tampered.bin|no|differs from the demo build's file outside its digest block
stamped.exe|yes|ok   
words-case.exe|no|words-case.exe: its caption holds piece 2 of the answer, in other letter case, which the program takes alike
words-hidden.exe|no|words-hidden.exe: its message holds piece 2 of the answer, behind full-width letters, invisible characters or a reversal
flipped.exe|no|outside its digest block: byte 1,024 (0x400), in the section .text
stale-checksum.exe|no|its PE header checksum is not the file's own
stamped.html|yes|ok   
program-changed.html|no|outside its digest block: byte 884 (0x374), in the page's program
notices.txt|yes|notices.txt holds piece 3 of the answer (UTF-8), as the demo build
notices-changed.txt|no|notices-changed.txt holds piece 2 of the answer (UTF-8)
sound-package.deb|yes|ok   
gzip-member.deb|no|./usr/games/notes.gz (gunzipped) holds piece 3 of the answer (UTF-8)
member-name.deb|no|name of ./usr/games/Nach holds piece 2 of the answer (UTF-8)
link-target.deb|no|link ./usr/games/l holds piece 2 of the answer (UTF-8)
control-file.deb|no|control: ./postinst holds piece 1 of the answer, folded (UTF-8)
broken.deb|no|cannot be looked into
bz2-member.deb|no|./usr/games/notes.bz2: cannot be looked into: it is bzip2 data
zst-member.deb|no|./usr/games/notes.zst: cannot be looked into: it is zstd data
zip-member.deb|no|./usr/games/notes.zip: cannot be looked into: it is zip data
extra-member.deb|no|it has a member a Debian package does not have: extra
whole-same.deb|yes|ok   
whole-mode.deb|no|outside its digest blocks: ./usr/games/program: another mode (permissions)
whole-owner.deb|no|outside its digest blocks: ./usr/games/program: another owner
whole-time.deb|no|outside its digest blocks: ./usr/games/program: another time
whole-duplicate.deb|no|data.tar: it holds ./usr/games/program twice
whole-reordered.deb|no|outside its digest blocks: ./usr/games/program: not where the demo package has it
whole-extra.deb|no|outside its digest blocks: ./usr/games/extra: the demo package has no such entry
layers.gz|no|layers.gz (gunzipped) (gunzipped) (gunzipped): cannot be looked into: gzip data inside 3 layers of compression
unpadded.deb|no|data.tar: the tar archive is cut short
xz-memory.deb|no|data.tar.xz is compressed in a way Tolvane's packages are not (they use gzip)
pax-size.deb|no|control.tar: the tar archive holds a pax header, which Tolvane's packages never hold
long-name.deb|no|data.tar: the tar archive holds a GNU long name or link, which Tolvane's packages never hold
after-end.deb|no|data.tar: the tar archive holds data after its end
ROWS

# Each package fixture as this check reads it, held to dpkg-deb's listing
# (which is GNU tar's): the same entries, modes, owners, sizes and links, or
# refused outright.
if command -v dpkg-deb >/dev/null; then
  for deb in "$work"/*.deb; do
    ours=$("$check" --list "$deb" 2>/dev/null); rc=$?
    theirs=$(dpkg-deb -c "$deb" 2>/dev/null |
      awk '{ printf "%s %s %s", $1, $2, $3; for (i = 6; i <= NF; ++i) printf " %s", $i; print "" }')
    if [ $rc -eq 0 ]; then
      expect "$(basename "$deb"): listed as dpkg-deb lists it" test "$ours" = "$theirs" ||
        diff <(echo "$ours") <(echo "$theirs") | sed 's/^/  | /'
    else
      expect "$(basename "$deb"): refused, not listed otherwise (exit $rc)" test $rc -eq 1
    fi
  done
else
  echo "SKIP the listings against dpkg-deb's: dpkg-deb is not installed"
fi

# The emoji answer: its piece 2 is "chen" by UTF-16 units, which a cut by
# code points ("hen-") would miss.
{ program; printf 'chen'; } >"$work/emoji-piece.bin"
out=$(verify "$work/emoji-piece.bin" "$EMOJI_ANSWER")
expect "pieces are cut by UTF-16 units" grep -qF "holds piece 2 of the answer (UTF-8)" <<<"$out"

[ $fails -eq 0 ] && rm -rf "$work"
exit $fails
