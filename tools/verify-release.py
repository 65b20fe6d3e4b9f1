#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks release files before they go to solvers: each holds the three
digests of this puzzle as the build's constants, no other puzzle's digests,
and neither the answer nor any of its pieces (UTF-8 or UTF-16LE). Looks
inside a Debian package's files and inside a page's embedded (base64) data.

usage: verify-release.py --digests D1 D2 D3 [--not DIGEST]... [--source DIR] FILE...
The answer comes on standard input (UTF-8, one trailing newline dropped),
never on the command line. Prints a line per file; exits 1 if any fails.

A file that a package carries unchanged from the source tree (--source: its
desktop entry, icons, metadata, changelog, copyright), or a release file made
from the source tree alone (NOTICES.txt, given as a --source file), cannot
have taken anything from the answer: a piece found there is chance (a year in
a release date, say) and is noted, not failed; such a release file holds no
digests. The whole answer is looked for everywhere."""
import argparse
import base64
import gzip
import hashlib
import io
import os
import re
import subprocess
import sys
import tarfile

PROGRAM_NAME = "Tolvane"  # the program's name is in its files by right
PIECES = [(0, 7), (7, 11), (11, 15)]


def package_files(path):
    """The regular files inside a Debian package, as (name, bytes)."""
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", path], check=True,
                         capture_output=True).stdout
    with tarfile.open(fileobj=io.BytesIO(tar)) as archive:
        for member in archive.getmembers():
            if member.isfile():
                yield member.name, archive.extractfile(member).read()


def embedded(data):
    """The data a page carries in base64 data URLs."""
    for match in re.finditer(rb"data:[\w/+.-]*;base64,([A-Za-z0-9+/=]+)", data):
        yield base64.b64decode(match.group(1))


def contents(path):
    """Every piece of bytes the file ships, with a name for messages."""
    data = open(path, "rb").read()
    if path.endswith(".deb"):
        yield from package_files(path)
        return
    yield path, data
    for i, blob in enumerate(embedded(data)):
        yield f"{path} (embedded data {i + 1})", blob


def source_hashes(path):
    """The SHA-256 of the file PATH, or of every file below the folder PATH."""
    if os.path.isfile(path):
        return {hashlib.sha256(open(path, "rb").read()).digest()}
    hashes = set()
    for folder, _, names in os.walk(path):
        for name in names:
            hashes.add(hashlib.sha256(open(os.path.join(folder, name), "rb").read()).digest())
    return hashes


def from_source(blob, sources):
    if hashlib.sha256(blob).digest() in sources:
        return True
    try:
        return hashlib.sha256(gzip.decompress(blob)).digest() in sources
    except (OSError, EOFError):
        return False


def forms(text):
    return {"UTF-8": text.encode("utf-8"), "UTF-16LE": text.encode("utf-16-le")}


def faults(path, answer, digests, others, sources, notes):
    secrets = [("the answer", answer)] + [
        (f"piece {i + 1} of the answer", answer[start:end]) for i, (start, end) in enumerate(PIECES)
        if answer[start:end] != PROGRAM_NAME]
    found_digests = set()
    if from_source(open(path, "rb").read(), sources):
        found_digests.update(digests)  # made before the answer: it holds none
    for name, blob in contents(path):
        static = from_source(blob, sources)
        for what, text in secrets:
            for form, encoded in forms(text).items():
                if encoded not in blob:
                    continue
                if static and what != "the answer":
                    notes.append(f"note {path}: {name} holds {what} ({form}), as the "
                                 "source file it is copied from does: chance, not the answer")
                else:
                    yield f"{name} holds {what} ({form})"
        for digest in others:
            for form, encoded in forms(digest).items():
                if encoded in blob:
                    yield f"{name} holds another puzzle's digest {digest} ({form})"
        found_digests.update(d for d in digests if d.encode("utf-16-le") in blob)
    for i, digest in enumerate(digests):
        if digest not in found_digests:
            yield f"does not hold this puzzle's digest {i + 1} ({digest}) as a build constant"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--digests", nargs=3, required=True)
    parser.add_argument("--not", dest="others", action="append", default=[])
    parser.add_argument("--source", action="append", default=[])
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    answer = sys.stdin.buffer.read().decode("utf-8")
    answer = answer.removesuffix("\n").removesuffix("\r")
    if len(answer.encode("utf-16-le")) != 30:
        sys.exit("verify-release: the answer on standard input is not 15 UTF-16 code units")
    sources = set().union(*(source_hashes(d) for d in args.source))
    failed = 0
    for path in args.files:
        notes = []
        found = list(faults(path, answer, args.digests, args.others, sources, notes))
        for note in notes:
            print(note)
        for fault in found:
            print(f"FAIL {path}: {fault}")
        if not found:
            print(f"ok   {path}: this puzzle's digests, no other's, no answer or piece")
        failed += bool(found)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
