#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Lines of well-known Chinese verse, for the sealed grade: a search tries
them long before random characters. Taken from the npm registry's
chinese-poetry package (MIT; the tarball is held to its published SHA-512
by cmake/Verse.cmake): the Tang and Song shi, the Song ci and the Three
Hundred Tang Poems. Each poem is its characters alone (punctuation, spaces
and notes left out), its lines run together; poems are parted by a line
break. The collection's Traditional characters are turned into Simplified
ones by Debian's OpenCC, a character at a time, and the same table turns an
answer's at run time, so that a line matches however it was typed.

Writes, into OUT_DIR:
  verse-all.txt       every poem, UTF-8, for the native tools
  verse_anthology.inc the Three Hundred Tang Poems and the best-known Song
                      ci, with the Traditional-to-Simplified table, deflated
                      into a C++ array, for the author's page

usage: verse_list.py TARBALL OPENCC OUT_DIR"""
import io
import json
import os
import re
import subprocess
import sys
import tarfile
import zlib

# What the page can carry of the Song ci, in characters, besides the Three
# Hundred Tang Poems.
CI_IN_PAGE = 25000
NOT_HAN = re.compile(r"[^\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff]")
NOTE = re.compile(r"[（(【\[][^）)】\]]*[）)】\]]")


def poem_text(paragraphs):
    return NOT_HAN.sub("", NOTE.sub("", "".join(paragraphs)))


def read_json(archive, member):
    return json.load(io.TextIOWrapper(archive.extractfile(member), encoding="utf-8"))


def main():
    tarball, opencc, out_dir = sys.argv[1:]
    shi, ci, anthology, ranks = [], [], [], []
    with tarfile.open(tarball, "r:gz") as archive:
        for member in sorted(archive.getmembers(), key=lambda m: m.name):
            name = member.name
            if not member.isfile():
                continue
            if re.fullmatch(r"package/dist/quantangshi/poet\.(tang|song)\.\d+\.json", name):
                shi += [poem_text(p.get("paragraphs", [])) for p in read_json(archive, member)]
            elif re.fullmatch(r"package/dist/songci/ci\.song\.\d+\.json", name):
                ci += [(p.get("author", ""), p.get("rhythmic", ""), poem_text(p.get("paragraphs", [])))
                       for p in read_json(archive, member)]
            elif name == "package/dist/mengxue/tangshisanbaishou.json":
                for group in read_json(archive, member)["content"]:
                    anthology += [poem_text(p["paragraphs"]) for p in group["content"]]
            elif re.fullmatch(r"package/dist/rank/ci/ci\.song\.rank\.\d+\.json", name):
                ranks += read_json(archive, member)
    if not shi or not ci or not anthology or not ranks:
        sys.exit(f"{tarball} does not hold the poems this build reads")

    # The table: each character OpenCC turns into another, one a line.
    han = sorted({c for text in shi + anthology + [t for _, _, t in ci] for c in text})
    turned = subprocess.run([opencc, "-c", "t2s.json"], input="\n".join(han), capture_output=True,
                            encoding="utf-8", check=True).stdout.split("\n")
    if len(turned) < len(han):
        sys.exit("opencc did not turn every character")
    # One BMP Han character for another only: the table is read as pairs of
    # UTF-16 units.
    table = {t: s for t, s in zip(han, turned) if len(s) == 1 and s != t and not NOT_HAN.match(s)}

    def simplified(text):
        return "".join(table.get(c, c) for c in text)

    def kept(texts):
        return [t for t in (simplified(t) for t in texts) if len(t) >= 5]

    os.makedirs(out_dir, exist_ok=True)
    everything = kept(shi + [t for _, _, t in ci] + anthology)
    write(os.path.join(out_dir, "verse-all.txt"), ("\n".join(everything) + "\n").encode())

    # The best-known ci: by the rank's search counts for their poet and tune
    # (records whose poet's name lost characters left out), most first.
    counts = {}
    for r in ranks:
        if len(r.get("author", "")) >= 2:
            key = (r["author"], r.get("rhythmic", ""))
            counts[key] = max(counts.get(key, 0), r.get("baidu", 0))
    chosen, size = [], 0
    for author, rhythmic, text in sorted(ci, key=lambda c: -counts.get((c[0], c[1]), 0)):
        if size + len(text) > CI_IN_PAGE:
            break
        chosen.append(text)
        size += len(text)
    page = kept(anthology + chosen)
    pairs = "".join(t + s for t, s in sorted(table.items()))
    plain = (pairs + "\n" + "\n".join(page) + "\n").encode()
    packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    packed = packer.compress(plain) + packer.flush()
    lines = ["// Made by tools/report/verse_list.py from chinese-poetry's poems.",
             f"constexpr std::size_t kVerseSize = {len(plain)};",
             f"constexpr std::size_t kVersePoems = {len(page)};",
             "constexpr unsigned char kVerseDeflated[] = {"]
    lines += ["  " + ", ".join(str(b) for b in packed[at:at + 20]) + "," for at in range(0, len(packed), 20)]
    lines.append("};")
    write(os.path.join(out_dir, "verse_anthology.inc"), ("\n".join(lines) + "\n").encode())
    print(f"verse: {len(everything)} poems natively, {len(page)} in the page "
          f"({len(packed)} bytes deflated), {len(table)} characters turned")


def write(path, data):
    with open(path + ".new", "wb") as f:
        f.write(data)
    os.replace(path + ".new", path)


if __name__ == "__main__":
    main()
