#!/bin/bash
# SPDX-License-Identifier: MIT
# Whether files someone was handed are Tolvane's (tolvane-check --identify):
# each file on its own against the demo build's, then files given together,
# loose and zipped, one verdict for the set.
# The same table holds the author's page's code to the native one: the
# programs may be the page's code compiled for Node, packages and all.
# usage: identify_test.sh WORK_DIR TOLVANE-STAMP TOLVANE-CHECK TOLVANE-MAKE
set -u -o pipefail
work=$1 stamp=$2 check=$3 make=$4
support=$(cd "$(dirname "$0")/../support" && pwd)
. "$support/expect.sh"
. "$(dirname "$0")/fixtures.sh"

while IFS='|' read -r file word message; do
  identify "$file" "$word" "$message"
done <<ROWS
$work/demo/Tolvane.exe|Genuine Tolvane|Tolvane 1.0.0.0, Windows program: the demo build byte for byte but for its digest block; its puzzle's digests: 349CC83A8280FFCAAB4ADC0CF19BBAF1 cc5c83d72ddbdf877eb9bedd3539ed31 7a0aaac919208e9a38193dec22feeb14 (the demo's, unchanged)
$work/stamped.exe|Genuine Tolvane|digests: ${D[*]}; its puzzle's fingerprint: $FINGERPRINT; its caption: "Quendral", its message: "请把答案回复到论坛公众号！"; Its name is not Tolvane.exe or Tolvane.html. That is harmless, but the box that says the answer is right takes its title from the file's name.
$work/stamped.html|Genuine Tolvane|Tolvane 1.0.0.0, web page: the demo build byte for byte
$work/stamped.exe|Genuine Tolvane|but for its digest block. The puzzle's fingerprint is $FINGERPRINT: it should be
$work/notices.txt|Tolvane's licences|genuine   notices.txt: Tolvane's NOTICES.txt (its licences)
$work/notices.txt|Tolvane's licences|It holds no program; check the program you were given too.
$work/whole-same.deb|Genuine Tolvane|genuine   whole-same.deb: Tolvane's Linux package
$work/flipped.exe|Changed: do not run it|changed   flipped.exe: the program's code was changed (compared with Tolvane 1.0.0.0's Windows program: byte 1,024 (0x400), in the section .text)
$work/stale-checksum.exe|Changed: do not run it|its checksum does not fit it (compared with Tolvane 1.0.0.0's Windows program: its PE header checksum is not the file's own)
$work/program-changed.html|Changed: do not run it|the page's program was changed (compared with Tolvane 1.0.0.0's web page: byte
$work/cut.exe|Changed: do not run it|it is cut short, as a download that did not finish is (compared with Tolvane 1.0.0.0's Windows program: it is cut short: it has the first 700 of 2,048 bytes)
$work/whole-mode.deb|Changed: do not run it|Tolvane's Linux package, changed (./usr/games/program: another mode (permissions))
$work/gnu-prefix.deb|Changed: do not run it|Tolvane's Linux package, changed (program: the demo package has no such entry)
$work/whole-duplicate.deb|Not a Tolvane file|a package that cannot be read (it cannot be looked into: data.tar: it holds ./usr/games/program twice)
$work/pax-size.deb|Not a Tolvane file|a package that cannot be read (it cannot be looked into: control.tar: the tar archive holds a pax header
$work/other-version.exe|Another version of Tolvane|Tolvane 1.1.0.0's Windows program, another version than this check's (1.0.0.0)
$work/foreign.exe|Changed: do not run it|changed   foreign.exe: named as a program to run, but not Tolvane's (it is a Windows program, but not Tolvane's: compared with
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
# In a Chinese locale the check speaks Chinese, its verdict first, as the
# solvers' guide shows it; LANG gives way to LC_ALL, as POSIX has it.
out=$(LANG=en_US.UTF-8 LC_ALL=zh_CN.UTF-8 "$check" --identify --template "$work/demo" "$work/demo/Tolvane.exe")
expect "--identify in a Chinese locale: the verdict first, in Chinese" \
  eval '[[ $(head -n 1 <<<"$out") == "Tolvane 真品" ]] && grep -qF "其谜题的摘要：" <<<"$out"' || echo "$out" | sed 's/^/  | /'

# A made puzzle's files, as the stamper and sha256sum make them (what
# tolvane-make makes, as its own test holds it to).
made=$work/made
mkdir -p "$made"
"$stamp" "${A[@]}" "$work/template/pe.exe" "$made/Tolvane.exe"
"$stamp" "${A[@]}" "$work/template/stamped.html" "$made/Tolvane.html"
cp "$work/template/notices.txt" "$made/NOTICES.txt"
(cd "$made" && sha256sum NOTICES.txt Tolvane.exe Tolvane.html >SHA256SUMS)

# A puzzle's files given together: one verdict for the set, SHA256SUMS held
# to the files given with it, a zip standing for the files in it.
sets=$work/sets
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
# Zips no maker writes: a comment that a page could show, a name with markup.
with zipfile.ZipFile(os.path.join(out, "commented.zip"), "w") as z:
    z.comment = b"<script>alert(1)</script>"
    for member, data in files.items():
        z.writestr(member, data)
write("markup-name.zip", dict(files, **{"<b>read me</b>.txt": b"Have fun\n"}))
# The genuine files' zip, named as the page: a browser opens it as a page.
with open(os.path.join(out, "Tolvane.html"), "wb") as f:
    f.write(open(os.path.join(out, "puzzle.zip"), "rb").read())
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
# The genuine page under the program's name; a list of sums made again over
# a changed program, which vouches for it.
mkdir -p "$sets/renamed" "$sets/resummed"
cp "$made/Tolvane.html" "$sets/renamed/Tolvane.exe"
cp "$made"/* "$sets/resummed/" && cp "$work/flipped.exe" "$sets/resummed/Tolvane.exe"
(cd "$sets/resummed" && sha256sum NOTICES.txt Tolvane.exe Tolvane.html >SHA256SUMS)
# Another puzzle's genuine program given with this one's list: the list
# disagrees with a genuine file, so the list is what was changed.
mkdir -p "$sets/relisted" && cp "$made"/* "$sets/relisted/" && cp "$work/stamped.exe" "$sets/relisted/Tolvane.exe"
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
$Z/with-setup.zip|Changed: do not run it|changed   with-setup.zip › setup.exe: named as a program to run, but not Tolvane's
$Z/changed.zip|Changed: do not run it|1 of these 4 files was changed: changed.zip › Tolvane.exe.
$Z/deflated.zip|Genuine Tolvane|genuine   deflated.zip › Tolvane.exe: Tolvane 1.0.0.0, Windows program
$Z/folder.zip|Genuine Tolvane|genuine   folder.zip › puzzle/Tolvane.html: Tolvane 1.0.0.0, web page
$Z/deflated-setup.zip|Changed: do not run it|changed   deflated-setup.zip › setup.exe: named as a program to run, but not Tolvane's
$Z/zip-in-zip.zip|Not a Tolvane file|(it holds another zip, which this check does not open)
$Z/trailing-dot.zip $M/Tolvane.exe|Not a Tolvane file|1 of these 2 files cannot be vouched for: trailing-dot.zip.
$Z/second-end.zip|Not a Tolvane file|(its comment holds zip records, which unzip tools read in different ways)
$Z/puzzle.zip $M/Tolvane.exe $M/NOTICES.txt|Genuine Tolvane|Each file here is as Tolvane makes it
$Z/crafted.zip $M/Tolvane.exe|Not a Tolvane file|not       crafted.zip: a zip that unzip tools could read in different ways, or that is damaged
$Z/crafted.zip|Not a Tolvane file|(it is no zip archive: it has no central directory)
$Z/commented.zip|Not a Tolvane file|not       commented.zip: a zip no Tolvane maker writes: what it holds cannot be vouched for (it has a comment)
$Z/markup-name.zip|Not a Tolvane file|a zip no Tolvane maker writes: what it holds cannot be vouched for (it holds a name with markup or quotes)
$Z/Tolvane.html|Changed: do not run it|changed   Tolvane.html: the page's text or layout was changed
$sets/renamed/Tolvane.exe|Changed: do not run it|changed   Tolvane.exe: Tolvane's web page under a Windows program's name
$sets/resummed/Tolvane.exe $sets/resummed/NOTICES.txt $sets/resummed/Tolvane.html $sets/resummed/SHA256SUMS|Changed: do not run it|changed   SHA256SUMS: it vouches for Tolvane.exe, which is not genuine: this list was made over a changed file
$M/Tolvane.exe $M/SHA256SUMS|Genuine Tolvane|unchecked SHA256SUMS: a list of SHA-256 sums that agrees with the genuine Tolvane files given with it, and lists files that were not given
$work/picture.png $work/sound.bin|Not a Tolvane file|None of these files is one Tolvane makes.
ROWS

[ $fails -eq 0 ] && rm -rf "$work"
exit $fails
