#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Seeds for the files fuzz target, and the templates it compares with: the
demo files where a build has made them (given as arguments; those
that are missing are left out), and small files of each kind the tools read,
made here: a Windows program and a page with a digest block, a stored zip of
them, deflated zips (one with its sizes after the data), a Debian package with gzip and xz members (the demo package too), a
NOTICES.txt and a SHA256SUMS.

usage: make_file_seeds.py SEEDS_DIR TEMPLATES_DIR [RELEASE_FILE...]"""
import base64
import gzip
import hashlib
import io
import lzma
import os
import shutil
import struct
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from fixtures import DEMO, block  # noqa: E402
from packages import ar, tar  # noqa: E402

seeds, templates, release = sys.argv[1], sys.argv[2], sys.argv[3:]
for folder in (seeds, templates):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)


pe = bytearray(0x600)
pe[0:2] = b"MZ"
struct.pack_into("<I", pe, 0x3C, 0x80)
pe[0x80:0x84] = b"PE\0\0"
struct.pack_into("<HH", pe, 0x84, 0x14C, 1)
struct.pack_into("<H", pe, 0x94, 0xE0)
pe[0x178:0x180] = b".text\0\0\0"
struct.pack_into("<II", pe, 0x178 + 16, 0x400, 0x200)
pe[0x300:0x300 + len(block(DEMO))] = block(DEMO)
program = b"\0asm" + block(DEMO)
html = b'<script>var w="data:application/octet-stream;base64,' + base64.b64encode(program) + b'";</script>'


control = tar([("./control", b"Package: t\nVersion: 1\nArchitecture: all\n"), ("./md5sums", b"")])
data = tar([("./usr/games/Tolvane", bytes(pe)), ("./usr/share/doc/t/changelog.gz", gzip.compress(b"t", mtime=0))])
zipped = io.BytesIO()
with zipfile.ZipFile(zipped, "w", zipfile.ZIP_STORED) as z:
    z.writestr("Tolvane.exe", bytes(pe))
    z.writestr("Tolvane.html", html)
# Deflated, in a folder, with Info-ZIP's extra fields and a data descriptor's
# sizes after the data: what the reader inflates and what it refuses.
deflated = io.BytesIO()
with zipfile.ZipFile(deflated, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("puzzle/Tolvane.exe", bytes(pe))
    z.writestr("puzzle/Tolvane.html", html)


class Unseekable(io.RawIOBase):
    def __init__(self):
        self.out = bytearray()

    def writable(self):
        return True

    def write(self, b):
        self.out += b
        return len(b)


streamed = Unseekable()
with zipfile.ZipFile(streamed, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("Tolvane.exe", bytes(pe))
notices = b"Tolvane's licences\n"
sums = "".join(f"{hashlib.sha256(body).hexdigest()}  {name}\n"
               for name, body in (("Tolvane.exe", bytes(pe)), ("NOTICES.txt", notices))).encode()
made = {
    "SHA256SUMS": sums,
    "program.exe": bytes(pe),
    "page.html": html,
    "puzzle.zip": zipped.getvalue(),
    "deflated.zip": deflated.getvalue(),
    "streamed.zip": bytes(streamed.out),
    "package-gz.deb": ar([("debian-binary", b"2.0\n"), ("control.tar.gz", gzip.compress(control, mtime=0)),
                          ("data.tar.xz", lzma.compress(data, format=lzma.FORMAT_XZ))]),
}
for name, body in made.items():
    open(os.path.join(seeds, name), "wb").write(body)
open(os.path.join(templates, "Tolvane.exe"), "wb").write(bytes(pe))
open(os.path.join(templates, "Tolvane.html"), "wb").write(html)
open(os.path.join(templates, "NOTICES.txt"), "wb").write(notices)
open(os.path.join(templates, "demo.deb"), "wb").write(made["package-gz.deb"])
for path in release:
    if os.path.isfile(path):
        shutil.copy(path, seeds)
        if os.path.basename(path) in ("Tolvane.exe", "Tolvane.html"):
            shutil.copy(path, templates)
print(f"{len(os.listdir(seeds))} seeds in {seeds}")
