# SPDX-License-Identifier: MIT
# The puzzle tests' fixtures, sourced by each (after tests/support/expect.sh,
# with $work, $stamp, $check and $support set): small stand-ins for the demo
# build's files (a PE program, a page, NOTICES.txt, packages) in
# $work/template and $work/demo, files that each hold one fault, and the
# answers and digests they are made for. identify FILES HEADLINE WORDS runs
# tolvane-check --identify on one row.
rm -rf "$work" && mkdir -p "$work/source" "$work/template"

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
# fixture WHAT ARG...: fixtures.py's bytes for WHAT, made once for each set
# of arguments and kept in $work/.fixtures (Python starts slowly).
fixture() {
  local kept
  kept=$work/.fixtures/$(printf '%s\0' "$@" | sha256sum | cut -c1-16)
  [ -f "$kept" ] || { mkdir -p "$work/.fixtures" && python3 "$support/fixtures.py" "$@" >"$kept"; }
  cat "$kept"
}
block() { fixture block "$1$2$3"; }
program() { printf 'head'; block "${D[@]}"; printf 'tail'; }
# words [CAPTION MESSAGE]: the author's words block, each slot filled up with U+FFFF
words() { fixture words "${1:-Quendral}" "${2:-请把答案回复到论坛公众号！}"; }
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
{ printf 'head t-42 '; block 349CC83A8280FFCAAB4ADC0CF19BBAF1 cc5c83d72ddbdf877eb9bedd3539ed31 7a0aaac919208e9a38193dec22feeb14; words; printf 'tail'; } >"$work/template/stamped.bin"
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
  dpkg-deb -Zgzip --root-owner-group --build "$root" "$work/$name.deb" >/dev/null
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

# Tar headers that make GNU tar and dpkg read an archive otherwise than a
# plain reader: a pax size record on ./md5sums in the control archive that
# takes tar past the end blocks to a hidden ./postinst (which dpkg would run
# as root); a GNU long name; data after the end blocks. Tolvane's packages
# hold none of them.
python3 - "$work" "$support" <<'PY'
import sys, tarfile
work = sys.argv[1]
sys.path.insert(0, sys.argv[2])
from packages import ROOT_TIME, deb, tar
def header(name, size, kind=tarfile.REGTYPE, mode=0o644):
    info = tarfile.TarInfo(name)
    info.size, info.type, info.mode, info.mtime, info.uname, info.gname = size, kind, mode, ROOT_TIME, "root", "root"
    return info.tobuf(format=tarfile.USTAR_FORMAT)
def padded(body):
    return body + b"\0" * (-len(body) % 512)
control_file = b"Package: t\nVersion: 1\nArchitecture: all\nMaintainer: m <m@example.org>\nDescription: d\n"
sums, postinst = b"0" * 32 + b"  usr/games/program\n", b"#!/bin/sh\necho hidden\n"
record = b" size=%d\n" % (len(padded(sums)) + 1024)
record = b"%d" % (len(record) + 2) + record
hidden = (header("./control", len(control_file)) + padded(control_file) + header("././@PaxHeader", len(record), tarfile.XHDTYPE)
          + padded(record) + header("./md5sums", len(sums)) + padded(sums) + b"\0" * 1024
          + header("./postinst", len(postinst), mode=0o755) + padded(postinst) + b"\0" * 1024)
data = tar([("./usr/games/program", b"program")])
open(f"{work}/pax-size.deb", "wb").write(deb(hidden, data))
control = tar([("./control", control_file)])
open(f"{work}/long-name.deb", "wb").write(deb(control, tar([("./usr/games/" + "n" * 120, b"x")])))
open(f"{work}/after-end.deb", "wb").write(deb(control, data + tar([("./usr/games/hidden", b"x")])))
PY
expect "tar reads the pax size record past the end blocks to the hidden postinst, as dpkg would" \
  eval 'dpkg-deb --ctrl-tarfile "$work/pax-size.deb" | tar t 2>/dev/null | grep -qx "./postinst"'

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
  headline=$(head -n 1 <<<"$out")
  # Genuine files exit 0, Tolvane's licences alone among them.
  local genuine=1
  [ "$word" != "Genuine Tolvane" ] && [ "$word" != "Tolvane's licences" ] || genuine=0
  expect "identify $files: exit $genuine" test $rc -eq "$genuine"
  expect "identify $files: '$word', '$message'" \
    eval '[[ $headline == "$word"* ]] && grep -qF -- "$message" <<<"$out"' || echo "$out" | sed 's/^/  | /'
}

# The digests of $ANSWER, as a made puzzle holds them, and that puzzle's
# fingerprint.
A=("$(printf 'R?tsel-' | md5sum | cut -c1-32 | tr a-f A-F)" "$(printf Nach | md5sum | cut -c1-32)"
   "$(printf t-42 | md5sum | cut -c1-32)")
MADE_FINGERPRINT=$(fingerprint "${A[0]}${A[1]}${A[2]}" Quendral '请把答案回复到论坛公众号！')
