#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The common words a search of a piece tries first, for the strength grade:
taken from the frequency lists of Debian's python3-zxcvbn (MIT; the exact
file is held to its SHA-256), the words of 4 to 7 letters ranked within the
first 4,000 of any list (what fits the author's page), in three bands by
rank (up to 100, 1,000 and 4,000), each band sorted and front-coded ("3ern"
after "lant": keep 3 letters, add "ern"), the whole deflated. Written as a
C++ array.

usage: word_list.py FREQUENCY_LISTS_PY SHA256 OUT.inc"""
import hashlib
import os
import re
import sys
import zlib

BANDS = (100, 1000, 4000)


def main():
    source, sha256, out = sys.argv[1:]
    data = open(source, "rb").read()
    if hashlib.sha256(data).hexdigest() != sha256:
        sys.exit(f"{source} is not the file this build was made for (SHA-256 {sha256}): "
                 "install python3-zxcvbn 4.4.28-3 (.ci/deps)")
    names = {}
    exec(compile(data, source, "exec"), names)
    best = {}
    for words in names["FREQUENCY_LISTS"].values():
        for rank, word in enumerate(words, 1):
            if rank <= BANDS[-1] and re.fullmatch("[a-z]{4,7}", word):
                best[word] = min(best.get(word, rank), rank)
    text = []
    for band, most in enumerate(BANDS):
        lower = BANDS[band - 1] if band else 0
        previous = ""
        for word in sorted(w for w, rank in best.items() if lower < rank <= most):
            kept = 0
            while kept < min(len(word), len(previous)) and word[kept] == previous[kept]:
                kept += 1
            text.append(f"{kept}{word[kept:]}")
            previous = word
        text.append("|")
    plain = "\n".join(text).encode()
    packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    packed = packer.compress(plain) + packer.flush()
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out + ".new", "w") as f:
        f.write("// Made by tools/report/word_list.py from python3-zxcvbn's frequency lists.\n")
        f.write(f"constexpr std::size_t kWordListSize = {len(plain)};\n")
        f.write("constexpr unsigned char kWordListDeflated[] = {\n")
        for at in range(0, len(packed), 20):
            f.write("  " + ", ".join(str(b) for b in packed[at:at + 20]) + ",\n")
        f.write("};\n")
    os.replace(out + ".new", out)


if __name__ == "__main__":
    main()
