#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Moves a page's program (emscripten's wasmBinaryFile, a base64 data: URL)
out of its script into a data block of its own, which the script reads. The
script, and so its hash in the page's policy, is then the same whatever
puzzle is stamped into the program: only the data block changes.

With --gzip the block holds the program gzip'd (as data:application/gzip),
for a page whose program is large: the page's start-up unpacks it.

usage: program_block.py [--gzip] PAGE   (rewritten in place)"""
import base64
import gzip
import re
import sys

LITERAL = re.compile(r'wasmBinaryFile="(data:application/octet-stream;base64,[A-Za-z0-9+/=]+)"')
BLOCK = '<script type="application/octet-stream" id="program">{}</script>\n'
READ = 'wasmBinaryFile=document.getElementById("program").text'


def packed(url):
    """The program gzip'd (no name, no time: the same bytes anywhere)."""
    program = base64.b64decode(url.split(",", 1)[1])
    return "data:application/gzip;base64," + base64.b64encode(gzip.compress(program, 9, mtime=0)).decode()


def moved(page, pack=False):
    found = LITERAL.findall(page)
    if len(found) != 1 or page.count("<script>") != 1:
        sys.exit("the page is not as expected: one script, with one program in it")
    page = LITERAL.sub(READ, page)
    return page.replace("<script>", BLOCK.format(packed(found[0]) if pack else found[0]) + "<script>", 1)


if __name__ == "__main__":
    pack = sys.argv[1] == "--gzip"
    path = sys.argv[2 if pack else 1]
    text = open(path, encoding="utf-8", newline="").read()
    open(path, "w", encoding="utf-8", newline="").write(moved(text, pack))
