#!/bin/bash
# SPDX-License-Identifier: MIT
# The puzzle check (tolvane-check), each fault on a small fixture: it must
# name the file and the fault, and pass a sound file. Then the recipe that
# makes a puzzle's files (tolvane-make) on the same fixtures.
# The same table holds the author's page's check to the native one: with
# --no-packages, TOLVANE-CHECK and TOLVANE-MAKE are the page's code compiled
# for Node, which reads no package (the page makes none) and skips those rows.
# usage: puzzle_check_test.sh WORK_DIR TOLVANE-STAMP TOLVANE-CHECK TOLVANE-MAKE [--no-packages]
set -u -o pipefail
work=$1 stamp=$2 check=$3 make=$4 no_packages=${5:-}
support=$(cd "$(dirname "$0")/../support" && pwd)
rm -rf "$work" && mkdir -p "$work/source" "$work/template"
. "$(dirname "$0")/../support/expect.sh"

ANSWER='Rätsel-Nacht-42'
EMOJI_ANSWER='😀Sternchen-424'  # the emoji is two units: piece 2 is "chen", not "hen-"
D=(1111111111111111111111111111111A 2222222222222222222222222222222b 3333333333333333333333333333333c)
DEMO=349CC83A8280FFCAAB4ADC0CF19BBAF1
# fingerprint DIGITS CAPTION MESSAGE: a puzzle's, by its definition: the first
# 16 hex digits of the SHA-256 of its digits and words, NUL between.
fingerprint() { printf '%s\0%s\0%s' "$1" "$2" "$3" | sha256sum | cut -c1-16 | tr a-f A-F | sed 's/..../&-/g; s/-$//'; }
FINGERPRINT=$(fingerprint "${D[0]}${D[1]}${D[2]}" Quendral '请把答案回复到论坛公众号！')
enc() { printf %s "$2" | iconv -f UTF-8 -t "$1"; }
u16() { enc UTF-16LE "$1"; }
block() { python3 "$support/fixtures.py" block "$1$2$3"; }
program() { printf 'head'; block "${D[@]}"; printf 'tail'; }
# words [CAPTION MESSAGE]: the author's words block, each slot filled up with U+FFFF
words() { python3 "$support/fixtures.py" words "${1:-Quendral}" "${2:-请把答案回复到论坛公众号！}"; }
page() { printf '<script>var w="data:application/octet-stream;base64,%s";</script>' "$(base64 -w0)"; }

# name | what the file holds | passes? | the message it must give
program >"$work/sound.bin"
{ program; u16 "$ANSWER"; } >"$work/answer.bin"
{ program; printf 'R\xc3\xa4tsel-'; } >"$work/piece1.bin"
{ program; u16 Nach; } >"$work/piece2.bin"
{ program; enc UTF-16BE Nach; } >"$work/utf16be.bin"
{ program; enc UTF-32LE Nach; } >"$work/utf32le.bin"
{ program; printf 'R?tsel-Nacht-42'; } >"$work/folded.bin"
{ program; u16 'R?tsel-'; } >"$work/folded-piece.bin"
{ printf 'head'; block "${D[0]}" "${D[1]}" 4444444444444444444444444444444d; printf 'tail'; } >"$work/other-digests.bin"
{ program; u16 5555555555555555555555555555555e; } >"$work/extra-digest.bin"
{ program; u16 "$DEMO"; } >"$work/demo.bin"
{ program; printf %s "$DEMO" | tr A-F a-f; } >"$work/demo-lower.bin"
{ program; printf 'Tolvane'; } >"$work/name.bin"
printf 'no block here' >"$work/no-block.bin"
{ program; program; } >"$work/two-blocks.bin"
{ program; u16 "$ANSWER"; } | page >"$work/page.html"
{ program; u16 Nach; } | base64 -w76 | { printf '<pre>\n'; cat; printf '</pre>'; } >"$work/wrapped.html"
{ program; printf '<script>atob("%s")</script>' "$(printf 'it is t-42 now' | base64 -w0)"; } >"$work/atob.html"
{ program; printf '<img src="data:text/plain;charset=utf-8;base64,%s">' "$(printf 'Nacht und Tag' | base64 -w0)"; } >"$work/charset.html"
printf 'released at t-42 days\n' >"$work/source/notes.txt"
cp "$work/source/notes.txt" "$work/static.txt"

# A demo build and its stamped copy: a piece outside the block is chance in
# the copy, but not in a file that differs from the template elsewhere too.
{ printf 'head t-42 '; block 349CC83A8280FFCAAB4ADC0CF19BBAF1 cc5c83d72ddbdf877eb9bedd3539ed31 7a0aaac919208e9a38193dec22feeb14; printf 'tail'; } >"$work/template/stamped.bin"
"$stamp" "${D[@]}" "$work/template/stamped.bin" "$work/stamped.bin"
cp "$work/template/stamped.bin" "$work/template/tampered.bin"
{ printf 'head t-42 '; block "${D[@]}"; printf 'tail Nach'; } >"$work/tampered.bin"

# A Windows program: a stand-in stamper that also changes a byte at 0x400
# and makes the checksum fit, and one that leaves the checksum as it was.
block 349CC83A8280FFCAAB4ADC0CF19BBAF1 cc5c83d72ddbdf877eb9bedd3539ed31 7a0aaac919208e9a38193dec22feeb14 >"$work/block"
words >"$work/words"
# pe BLOCK OUT [VERSION]: a small PE file with a .text section holding BLOCK
# and Tolvane's version record (1.0.0.0 unless VERSION, "a.b.c.d"), and the
# author's words ($work/words).
pe() {
python3 - "$@" <<'PY'
import struct, sys
pe = bytearray(0x800)
pe[0:2] = b"MZ"; struct.pack_into("<I", pe, 0x3C, 0x80)
pe[0x80:0x84] = b"PE\0\0"; struct.pack_into("<HH", pe, 0x84, 0x14C, 1)
struct.pack_into("<H", pe, 0x94, 0xE0); struct.pack_into("<H", pe, 0x98, 0x10B)
pe[0x178:0x180] = b".text\0\0\0"; struct.pack_into("<II", pe, 0x178 + 16, 0x400, 0x400)
block = open(sys.argv[1], "rb").read()
pe[0x300:0x300 + len(block)] = block
words = open(sys.argv[1].rsplit("/", 1)[0] + "/words", "rb").read()
pe[0x600:0x600 + len(words)] = words
v = [int(n) for n in (sys.argv[3] if len(sys.argv) > 3 else "1.0.0.0").split(".")]
struct.pack_into("<IIHHHH", pe, 0x500, 0xFEEF04BD, 0x10000, v[1], v[0], v[3], v[2])
pe[0x540:0x54E] = "Tolvane".encode("utf-16-le")
open(sys.argv[2], "wb").write(bytes(pe))
PY
"$stamp" --set-checksum "$2"
}
pe "$work/block" "$work/template/pe.exe"
for name in stamped.exe flipped.exe stale-checksum.exe; do cp "$work/template/pe.exe" "$work/template/$name"; done
"$stamp" "${D[@]}" "$work/template/pe.exe" "$work/stamped.exe"
# Words that give a piece away as a solver reads them: in capitals, or with
# an invisible character inside.
for name in words-case.exe words-hidden.exe; do cp "$work/template/pe.exe" "$work/template/$name"; done
"$stamp" --caption "Say NACH" "${D[@]}" "$work/template/pe.exe" "$work/words-case.exe"
"$stamp" --message "$(printf 'Na\u200bch und Tag')" "${D[@]}" "$work/template/pe.exe" "$work/words-hidden.exe"
cp "$work/stamped.exe" "$work/flipped.exe"
printf '\x01' | dd of="$work/flipped.exe" bs=1 seek=1024 conv=notrunc status=none
"$stamp" --set-checksum "$work/flipped.exe"
cp "$work/stamped.exe" "$work/stale-checksum.exe"
printf '\x01\x02' | dd of="$work/stale-checksum.exe" bs=1 seek=$((0x80 + 24 + 64)) conv=notrunc status=none

# A page whose program differs from the demo page's outside the block.
{ printf 'head'; block 349CC83A8280FFCAAB4ADC0CF19BBAF1 cc5c83d72ddbdf877eb9bedd3539ed31 7a0aaac919208e9a38193dec22feeb14; words; printf 'tail'; } | page >"$work/template/stamped.html"
cp "$work/template/stamped.html" "$work/template/program-changed.html"
"$stamp" "${D[@]}" "$work/template/stamped.html" "$work/stamped.html"
{ printf 'head'; block "${D[@]}"; words; printf 'tale'; } | page >"$work/program-changed.html"

# NOTICES.txt is the demo build's copy: a piece in it is chance only there.
printf 'licence text, t-42\n' >"$work/template/notices.txt"
cp "$work/template/notices.txt" "$work/notices.txt"
cp "$work/template/notices.txt" "$work/template/notices-changed.txt"
printf 'licence text, t-42 Nach\n' >"$work/notices-changed.txt"

# Packages: a gzip member, a member's name, a link target, a control file.
package() {
  local name=$1 root=$work/pkg-$1; shift
  mkdir -p "$root/DEBIAN" "$root/usr/games"
  printf 'Package: t\nVersion: 1\nArchitecture: all\nMaintainer: m <m@example.org>\nDescription: d\n' >"$root/DEBIAN/control"
  program >"$root/usr/games/program"
  "$@" "$root"
  dpkg-deb -Zxz --root-owner-group --build "$root" "$work/$name.deb" >/dev/null
}
package sound-package true
package gzip-member sh -c 'printf "t-42" | gzip -9n >"$1/usr/games/notes.gz"' _
package member-name sh -c 'touch "$1/usr/games/Nach"' _
package link-target sh -c 'ln -s Nacht "$1/usr/games/l"' _
package control-file sh -c 'printf "#!/bin/sh\n# R?tsel-\n" >"$1/DEBIAN/postinst" && chmod 755 "$1/DEBIAN/postinst"' _
printf 'not a package' >"$work/broken.deb"
for kind in bz2:BZh91AY zst:'\050\265\057\375' zip:'PK\003\004'; do
  package "${kind%%:*}-member" sh -c 'printf "$1" >"$3/usr/games/notes.$2"' _ "${kind#*:}" "${kind%%:*}"
done
package extra-member true
printf 'x' >"$work/extra" && (cd "$work" && ar q extra-member.deb extra 2>/dev/null)

# A package compared whole with the demo's: each entry's mode, owner, group,
# time and place, and no entry twice. Each variant has the demo package as its
# template (of its own name); its program holds this puzzle's digests.
python3 - "$work" "${D[*]}" "$support" <<'PY'
import sys
work, digits = sys.argv[1], "".join(sys.argv[2].split())
sys.path.insert(0, sys.argv[3])
from packages import ROOT_TIME, deb, tar
from fixtures import DEMO, block
def program(d):
    return b"head" + block(d) + b"tail"
def entries(d, **change):
    program_entry = ["./usr/games/program", program(d), 0o755, 0, ROOT_TIME]
    for i, key in enumerate(("name", "body", "mode", "uid", "mtime")):
        if key in change: program_entry[i] = change[key]
    return [("./usr/share/doc/t/copyright", b"MIT\n"), tuple(program_entry)]
good = entries(digits)
variants = {
    "same": good,
    "mode": entries(digits, mode=0o4777),
    "owner": entries(digits, uid=1000),
    "time": entries(digits, mtime=1800000000),
    "duplicate": [("./usr/games/program", "Rätsel-Nacht-42".encode(), 0o755, 0, ROOT_TIME)] + good,
    "reordered": list(reversed(good)),
    "extra": good + [("./usr/games/extra", b"x")],
}
control = tar([("./control", b"Package: t\nVersion: 1\n")])
for name, variant in variants.items():
    open(f"{work}/template/whole-{name}.deb", "wb").write(deb(control, tar(entries(DEMO))))
    open(f"{work}/whole-{name}.deb", "wb").write(deb(control, tar(variant)))# A GNU-format header with "./usr/games" where a POSIX header keeps a
# path's prefix: dpkg takes the prefix only from POSIX headers, and lists
# (and installs) the program as "program", at the root.
data = bytearray(tar(entries(digits, name="program")))
at = next(i for i in range(0, len(data), 512) if data[i:i + 8] == b"program\0")
assert data[at + 257:at + 265] == b"ustar  \0", "a GNU-format header"
data[at + 345:at + 356] = b"./usr/games"
data[at + 148:at + 156] = b"        "
data[at + 148:at + 156] = b"%06o\0 " % sum(data[at:at + 512])
open(f"{work}/gnu-prefix.deb", "wb").write(deb(control, bytes(data)))
PY
expect "dpkg-deb lists the GNU header's program at the root, not under its false prefix" \
  eval 'dpkg-deb -c "$work/gnu-prefix.deb" | grep -q " program$" && ! dpkg-deb -c "$work/gnu-prefix.deb" | grep -q "usr/games/program"' 

# Files made to exhaust a reader: gzip inside gzip, layer on layer; a package
# whose data archive ends in an entry without its padding; one whose xz data
# asks for a 4 GiB dictionary. Each must fail with its reason, and the check
# must not fall over.
python3 - "$work" "$support" <<'PY'
import gzip, lzma, struct, sys, zlib
work = sys.argv[1]
sys.path.insert(0, sys.argv[2])
from packages import deb, tar
data = b"t-42"
for _ in range(6):
    data = gzip.compress(data, mtime=0)
open(f"{work}/layers.gz", "wb").write(data)

control = tar([("./control", b"Package: t\nVersion: 1\nArchitecture: all\nMaintainer: m <m@example.org>\nDescription: d\n")])
unpadded = tar([("./usr/games/program", b"abc")])[:512 + 3]  # the header and 3 bytes: no padding, no end
open(f"{work}/unpadded.deb", "wb").write(deb(control, unpadded))
xz = bytearray(lzma.compress(tar([("./usr/games/program", b"abc")]), format=lzma.FORMAT_XZ,
                             filters=[{"id": lzma.FILTER_LZMA2, "dict_size": 1 << 20}]))
assert xz[12] == 2 and xz[14] == 0x21, "an xz block header of the expected form"
xz[16] = 40  # the dictionary's size: 4 GiB
xz[20:24] = struct.pack("<I", zlib.crc32(bytes(xz[12:20])))
open(f"{work}/xz-memory.deb", "wb").write(deb(control, bytes(xz), "data.tar.xz"))
PY

verify() {
  printf %s "$2" | "$check" --digests "${D[@]}" --not "$DEMO" --source "$work/source" \
    --template "$work/template" "$1" 2>&1
}
while IFS='|' read -r file ok message answer; do
  [ -n "$no_packages" ] && [[ $file == *.deb || $file == *.gz ]] && continue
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
xz-memory.deb|no|data.tar.xz: xz data that needs more than 80 MiB of memory to unpack
ROWS

# The emoji answer: its piece 2 is "chen" by UTF-16 units, which a cut by
# code points ("hen-") would miss.
{ program; printf 'chen'; } >"$work/emoji-piece.bin"
out=$(verify "$work/emoji-piece.bin" "$EMOJI_ANSWER")
expect "pieces are cut by UTF-16 units" grep -qF "holds piece 2 of the answer (UTF-8)" <<<"$out"

# Is it Tolvane at all? Against the demo build's files, no answer. Each row
# is the files given together, the headline they get and words it must say.
mkdir -p "$work/demo"
cp "$work/template/pe.exe" "$work/demo/Tolvane.exe"
cp "$work/template/stamped.html" "$work/demo/Tolvane.html"
cp "$work/template/notices.txt" "$work/demo/NOTICES.txt"
cp "$work/template/whole-same.deb" "$work/demo/tolvane_1.0.0_amd64.deb"
head -c 700 "$work/stamped.exe" >"$work/cut.exe"
pe "$work/block" "$work/other-version.exe" 1.1.0.0
{ printf 'MZ'; head -c 300 /dev/zero; } >"$work/foreign.exe"
printf '\211PNG\r\n\032\n' >"$work/picture.png"
: >"$work/empty.exe"
# A program whose caption holds what no maker writes: an escape that would
# clear the line the verdict stands on.
mkdir -p "$work/unfit" && cp "$work/block" "$work/unfit/block"
words "$(printf 'Lantern\033[2K')" 'Well done' >"$work/unfit/words"
pe "$work/unfit/block" "$work/words-unfit.exe"
identify() {
  local files=$1 word=$2 message=$3 out rc headline
  # shellcheck disable=SC2086 # the row's files, split at spaces
  out=$("$check" --identify --template "$work/demo" $files 2>&1); rc=$?
  headline=$(tail -n 2 <<<"$out" | head -n 1)
  expect "identify $files: exit $([ "$word" = "Genuine Tolvane" ] && echo 0 || echo 1)" \
    test $rc -eq "$([ "$word" = "Genuine Tolvane" ] && echo 0 || echo 1)"
  expect "identify $files: '$word', '$message'" \
    eval '[[ $headline == "$word"* ]] && grep -qF -- "$message" <<<"$out"' || echo "$out" | sed 's/^/  | /'
}
while IFS='|' read -r file word message; do
  [ -n "$no_packages" ] && [[ $file == *.deb ]] && continue
  identify "$file" "$word" "$message"
done <<ROWS
$work/demo/Tolvane.exe|Genuine Tolvane|Tolvane 1.0.0.0, Windows program: the demo build byte for byte but for its digest block; its puzzle's digests: 349CC83A8280FFCAAB4ADC0CF19BBAF1 cc5c83d72ddbdf877eb9bedd3539ed31 7a0aaac919208e9a38193dec22feeb14 (the demo's, unchanged)
$work/stamped.exe|Genuine Tolvane|digests: ${D[*]}; its puzzle's fingerprint: $FINGERPRINT; its caption: "Quendral", its message: "请把答案回复到论坛公众号！"; Its name is not Tolvane.exe or Tolvane.html. That is harmless, but the box that says the answer is right takes its title from the file's name.
$work/stamped.html|Genuine Tolvane|Tolvane 1.0.0.0, web page: the demo build byte for byte
$work/notices.txt|Genuine Tolvane|genuine   notices.txt: Tolvane's NOTICES.txt (its licences)
$work/whole-same.deb|Genuine Tolvane|genuine   whole-same.deb: Tolvane's Linux package
$work/flipped.exe|Changed: do not run it|changed   flipped.exe: the program's code was changed (compared with Tolvane 1.0.0.0's Windows program: byte 1,024 (0x400), in the section .text)
$work/stale-checksum.exe|Changed: do not run it|its checksum does not fit it (compared with Tolvane 1.0.0.0's Windows program: its PE header checksum is not the file's own)
$work/program-changed.html|Changed: do not run it|the page's program was changed (compared with Tolvane 1.0.0.0's web page: byte
$work/cut.exe|Changed: do not run it|it is cut short, as a download that did not finish is (compared with Tolvane 1.0.0.0's Windows program: it is cut short: it has the first 700 of 2,048 bytes)
$work/whole-mode.deb|Changed: do not run it|Tolvane's Linux package, changed (./usr/games/program: another mode (permissions))
$work/gnu-prefix.deb|Changed: do not run it|Tolvane's Linux package, changed (program: the demo package has no such entry)
$work/whole-duplicate.deb|Not a Tolvane file|a package that cannot be read (it cannot be looked into: data.tar: it holds ./usr/games/program twice)
$work/other-version.exe|Another version of Tolvane|Tolvane 1.1.0.0's Windows program, another version than this check's (1.0.0.0)
$work/foreign.exe|Not a Tolvane file|not       foreign.exe: it is a Windows program, but not Tolvane's
$work/notices-changed.txt|Not a Tolvane file|neither a Windows program nor a web page
$work/picture.png|Not a Tolvane file|it is a PNG image, neither a Windows program nor a web page
$work/empty.exe|Not a Tolvane file|the file is empty
$work/sound.bin|Not a Tolvane file|neither a Windows program nor a web page
/dev/zero|Not a Tolvane file|it is larger than 16 MiB: far too large to be a Tolvane file
ROWS
# A name that would redraw the terminal's line is shown escaped.
cp "$work/picture.png" "$work/$(printf '\r\033[2KGenuine Tolvane\033[8m').png"
out=$("$check" --identify --template "$work/demo" "$work/$(printf '\r\033[2KGenuine Tolvane\033[8m').png")
expect "--identify: a name's controls are shown escaped, none reaches the terminal" \
  eval '! grep -q "$(printf "[\r\033]")" <<<"$out" && grep -qF "\\x0D\\x1B[2KGenuine Tolvane\\x1B[8m.png" <<<"$out"'

# The recipe (tolvane-make): the demo build's exe, page and NOTICES.txt become this
# answer's puzzle files, checked, with SHA256SUMS, in an empty folder. Each
# program is what the stamper alone makes of its template.
A=("$(printf 'R?tsel-' | md5sum | cut -c1-32 | tr a-f A-F)" "$(printf Nach | md5sum | cut -c1-32)"
   "$(printf t-42 | md5sum | cut -c1-32)")
MADE_FINGERPRINT=$(fingerprint "${A[0]}${A[1]}${A[2]}" Quendral '请把答案回复到论坛公众号！')
recipe=$work/recipe
mkdir -p "$recipe/templates" "$recipe/made" "$recipe/refused" "$recipe/taken"
cp "$work/template/pe.exe" "$recipe/templates/Tolvane.exe"
cp "$work/template/stamped.html" "$recipe/templates/Tolvane.html"
cp "$work/template/notices.txt" "$recipe/templates/NOTICES.txt"
make_puzzle() { printf %s "$ANSWER" | "$make" --out "$1" --template "$2" 2>&1; }
out=$(make_puzzle "$recipe/made" "$recipe/templates"); rc=$?
made_out=$out
expect "tolvane-make: made (exit $rc)" test $rc -eq 0 || echo "$out" | sed 's/^/  | /'
expect "tolvane-make: Tolvane.exe, Tolvane.html, NOTICES.txt and SHA256SUMS" \
  test "$(cd "$recipe/made" && ls | tr '\n' ' ')" = "NOTICES.txt SHA256SUMS Tolvane.exe Tolvane.html "
expect "tolvane-make: SHA256SUMS as sha256sum writes it" \
  test "$(cd "$recipe/made" && sha256sum NOTICES.txt Tolvane.exe Tolvane.html)" = "$(cat "$recipe/made/SHA256SUMS")"
for file in Tolvane.exe Tolvane.html; do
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
for file in Tolvane.exe Tolvane.html; do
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

# A puzzle's files given together: one verdict for the set, SHA256SUMS held
# to the files given with it, a zip standing for the files in it.
made=$recipe/made sets=$work/sets
mkdir -p "$sets/changed" "$sets/zips"
cp "$made"/* "$sets/changed/" && cp "$work/flipped.exe" "$sets/changed/Tolvane.exe"
python3 - "$made" "$sets/zips" "$work/flipped.exe" <<'PY'
import os, sys, zipfile
made, out, flipped = sys.argv[1:]
files = {name: open(os.path.join(made, name), "rb").read() for name in sorted(os.listdir(made))}
def write(name, members, method=zipfile.ZIP_STORED):
    with zipfile.ZipFile(os.path.join(out, name), "w", method) as z:
        for member, data in members.items():
            z.writestr(member, data)
write("puzzle.zip", files)
write("with-readme.zip", dict(files, **{"readme.txt": b"Have fun\n"}))
write("with-setup.zip", dict(files, **{"setup.exe": b"MZ" + bytes(300)}))
write("changed.zip", dict(files, **{"Tolvane.exe": open(flipped, "rb").read()}))
write("deflated.zip", files, zipfile.ZIP_DEFLATED)
write("deflated-setup.zip", dict(files, **{"setup.exe": b"MZ" + bytes(300)}), zipfile.ZIP_DEFLATED)
write("folder.zip", {"puzzle/" + name: data for name, data in files.items()}, zipfile.ZIP_DEFLATED)
write("zip-in-zip.zip", {"inner.zip": open(os.path.join(out, "changed.zip"), "rb").read()})
write("trailing-dot.zip", dict(files, **{"setup.bat.": b"@echo off\r\n"}))
# A second end record in the first one's comment: Python takes the last
# one in the file, unzip the one whose comment reaches the end.
whole = open(os.path.join(out, "puzzle.zip"), "rb").read()
tail = open(os.path.join(out, "changed.zip"), "rb").read()[-22:] + b"xx"
with open(os.path.join(out, "second-end.zip"), "wb") as f:
    f.write(whole[:-2] + len(tail).to_bytes(2, "little") + tail)
with open(os.path.join(out, "crafted.zip"), "wb") as f:
    f.write(open(os.path.join(out, "puzzle.zip"), "rb").read()[:-22] + b"junk")
PY
M=$made Z=$sets/zips
# Files beside a puzzle's, none of them Tolvane's: a shortcut, pages and
# scripts, a list of sums that lists its one neighbour, and pages that say
# they are the project's own.
mkdir -p "$sets/listed"
printf '[InternetShortcut]\nURL=https://example.org/Tolvane.exe\n' >"$sets/Puzzle.url"
printf '<html><body>Have fun</body></html>\n' >"$sets/readme.html"
printf '<script>alert(1)</script>\n' >"$sets/run.hta"
printf 'MsgBox 1\n' >"$sets/help.vbe"
printf '[Desktop Entry]\nExec=sh\n' >"$sets/start.desktop"
printf '<!doctype html><title>Tolvane puzzle maker</title><script>x</script>\n' >"$sets/Tolvane-Maker.html"
printf 'Have fun\n' >"$sets/listed/readme.txt"
(cd "$sets/listed" && sha256sum readme.txt >SHA256SUMS)
# Another puzzle's genuine program given with this one's list: the list
# disagrees with a genuine file, so the list is what was changed.
mkdir -p "$sets/relisted" && cp "$made"/* "$sets/relisted/" && cp "$work/stamped.exe" "$sets/relisted/Tolvane.exe"
expect "tolvane-make names the puzzle's fingerprint, as its digests and words give it" \
  grep -qxF "fingerprint $MADE_FINGERPRINT: publish this with your files, so solvers can tell your puzzle's files from others'" <<<"$made_out"
while IFS='|' read -r files word message; do
  identify "$files" "$word" "$message"
done <<ROWS
$M/Tolvane.exe $M/Tolvane.html $M/NOTICES.txt $M/SHA256SUMS|Genuine Tolvane|genuine   SHA256SUMS: a list of SHA-256 sums that agrees with the genuine Tolvane files given with it (match: NOTICES.txt, Tolvane.exe, Tolvane.html)
$M/Tolvane.exe $M/Tolvane.html $M/NOTICES.txt $M/SHA256SUMS|Genuine Tolvane|The puzzle's fingerprint is $MADE_FINGERPRINT: it should be the one its author published.
$M/Tolvane.exe $M/SHA256SUMS|Genuine Tolvane|(match: Tolvane.exe; not given: NOTICES.txt, Tolvane.html)
$M/SHA256SUMS|Not checked here|which proves nothing of the files it lists
$sets/changed/Tolvane.exe $M/Tolvane.html $M/SHA256SUMS|Changed: do not run it|(match: Tolvane.html; differ: Tolvane.exe; not given: NOTICES.txt)
$sets/changed/Tolvane.exe $M/Tolvane.html $M/SHA256SUMS|Changed: do not run it|1 of these 3 files was changed: Tolvane.exe. Do not run it.
$sets/changed/Tolvane.exe $M/SHA256SUMS|Changed: do not run it|1 of these 2 files was changed: Tolvane.exe. Do not run it.
$sets/relisted/Tolvane.exe $sets/relisted/NOTICES.txt $sets/relisted/Tolvane.html $sets/relisted/SHA256SUMS|Changed: do not run it|changed   SHA256SUMS: Tolvane.exe is genuine but not as listed: this list was changed after it was made
$sets/listed/SHA256SUMS $sets/listed/readme.txt|Not a Tolvane file|not       readme.txt: it is neither a Windows program nor a web page
$M/NOTICES.txt $sets/Puzzle.url|Genuine, with files that are not Tolvane's|but 1 file here is not Tolvane's or was not checked: Puzzle.url. Open it only if you trust where it came from.
$M/Tolvane.exe $sets/readme.html $sets/run.hta $sets/help.vbe $sets/start.desktop|Genuine, with files that are not Tolvane's|but 4 files here are not Tolvane's or were not checked: readme.html, run.hta, help.vbe and 1 more.
$M/Tolvane.exe $sets/Tolvane-Maker.html|Genuine, with files that are not Tolvane's|unchecked Tolvane-Maker.html: Tolvane's puzzle maker page, or one that says it is: compare its SHA-256 with the SHA256SUMS of Tolvane's release
$work/stamped.exe $M/Tolvane.exe|Genuine Tolvane|They belong to 2 different puzzles: $FINGERPRINT, $MADE_FINGERPRINT.
$work/words-unfit.exe|Changed: do not run it|its caption or message holds what no maker writes (the caption holds a control character or a line break)
$Z/puzzle.zip|Genuine Tolvane|genuine   puzzle.zip › Tolvane.exe: Tolvane 1.0.0.0, Windows program
$Z/with-readme.zip|Genuine, with files that are not Tolvane's|extra     with-readme.zip › readme.txt: not a file Tolvane makes
$Z/with-setup.zip|Changed: do not run it|changed   with-setup.zip › setup.exe: a program that is not part of a Tolvane puzzle
$Z/changed.zip|Changed: do not run it|1 of these 4 files was changed: changed.zip › Tolvane.exe.
$Z/deflated.zip|Genuine Tolvane|genuine   deflated.zip › Tolvane.exe: Tolvane 1.0.0.0, Windows program
$Z/folder.zip|Genuine Tolvane|genuine   folder.zip › puzzle/Tolvane.html: Tolvane 1.0.0.0, web page
$Z/deflated-setup.zip|Changed: do not run it|changed   deflated-setup.zip › setup.exe: a program that is not part of a Tolvane puzzle
$Z/zip-in-zip.zip|Not a Tolvane file|(it holds another zip, which this check does not open)
$Z/trailing-dot.zip $M/Tolvane.exe|Not a Tolvane file|1 of these 2 files cannot be vouched for: trailing-dot.zip.
$Z/second-end.zip|Not a Tolvane file|(its comment holds zip records, which unzip tools read in different ways)
$Z/puzzle.zip $M/Tolvane.exe $M/NOTICES.txt|Genuine Tolvane|Each file here is as Tolvane makes it
$Z/crafted.zip $M/Tolvane.exe|Not a Tolvane file|not       crafted.zip: a zip that unzip tools could read in different ways, or that is damaged
$Z/crafted.zip|Not a Tolvane file|(it is no zip archive: it has no central directory)
$work/picture.png $work/sound.bin|Not a Tolvane file|None of these files is one Tolvane makes.
ROWS

[ $fails -eq 0 ] && rm -rf "$work"
exit $fails
