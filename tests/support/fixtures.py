# SPDX-License-Identifier: MIT
"""Puzzle-file fixtures the tests build: a program's digest block and its
author's words block, as the program lays them out. As a script it writes
one to standard output, for the shell tests:
  fixtures.py block DIGITS          the digest block holding DIGITS (96)
  fixtures.py words CAPTION MESSAGE the words block, each slot filled up with U+FFFF"""
import sys

DEMO = "349CC83A8280FFCAAB4ADC0CF19BBAF1cc5c83d72ddbdf877eb9bedd3539ed317a0aaac919208e9a38193dec22feeb14"
DEMO_CAPTION, DEMO_MESSAGE = "Quendral", "请把答案回复到论坛公众号！"


def block(digits):
    return "\u27e6expected digests\u27e7".encode("utf-16-le") + digits.encode("utf-16-le") + \
        "\u27e6end\u27e7".encode("utf-16-le")


def words(caption=DEMO_CAPTION, message=DEMO_MESSAGE):
    def slot(text, units):
        return text.encode("utf-16-le").ljust(2 * units, b"\xff")
    return "\u27e6author's words\u27e7".encode("utf-16-le") + slot(caption, 40) + slot(message, 120) + \
        "\u27e6end of words\u27e7".encode("utf-16-le")


if __name__ == "__main__":
    what, *given = sys.argv[1:]
    sys.stdout.buffer.write(block("".join(given)) if what == "block" else words(*given))
