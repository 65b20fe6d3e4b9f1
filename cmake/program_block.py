#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Moves a page's program (emscripten's wasmBinaryFile, a base64 data: URL)
out of its script into a data block of its own, which the script reads. The
script, and so its hash in the page's policy, is then the same whatever
puzzle is stamped into the program: only the data block changes.

usage: program_block.py PAGE   (rewritten in place)"""
import re
import sys

LITERAL = re.compile(r'wasmBinaryFile="(data:application/octet-stream;base64,[A-Za-z0-9+/=]+)"')
BLOCK = '<script type="application/octet-stream" id="program">{}</script>\n'
READ = 'wasmBinaryFile=document.getElementById("program").text'


def moved(page):
    found = LITERAL.findall(page)
    if len(found) != 1 or page.count("<script>") != 1:
        sys.exit("the page is not as expected: one script, with one program in it")
    page = LITERAL.sub(READ, page)
    return page.replace("<script>", BLOCK.format(found[0]) + "<script>", 1)


if __name__ == "__main__":
    path = sys.argv[1]
    text = open(path, encoding="utf-8", newline="").read()
    open(path, "w", encoding="utf-8", newline="").write(moved(text))
