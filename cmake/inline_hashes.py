#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Replaces 'unsafe-inline' in a page's Content-Security-Policy with the
SHA-256 of each inline script and style it holds, so that only those run:
nothing injected later does. Data blocks (a script of another type) are not
run, and need none. A page that opens other pages from blob: URLs passes on
its policy to them (browsers apply both), so it allows their scripts and
styles too: those pages are named after it.

usage: inline_hashes.py PAGE [OPENED_PAGE...]   (PAGE rewritten in place;
       as a module, hashed(text))"""
import base64
import hashlib
import re
import sys

SCRIPT = re.compile(r"<script(?P<attrs>[^>]*)>(?P<body>.*?)</script>", re.S)
STYLE = re.compile(r"<style[^>]*>(?P<body>.*?)</style>", re.S)


def digest(body):
    return "'sha256-" + base64.b64encode(hashlib.sha256(body.encode()).digest()).decode() + "'"


def hashed(page, opened=()):
    scripts, styles = [], []
    for text in (page, *opened):
        scripts += [digest(m["body"]) for m in SCRIPT.finditer(text)
                    if "src=" not in m["attrs"] and not re.search(r"type=\"(?!text/javascript|module)", m["attrs"])]
        styles += [digest(m["body"]) for m in STYLE.finditer(text)]
    scripts, styles = dict.fromkeys(scripts), dict.fromkeys(styles)
    policy = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', page)
    if not policy or policy[1].count("'unsafe-inline'") != 2:
        sys.exit("the page's policy is not the one expected: script-src and style-src with 'unsafe-inline'")
    rules = policy[1].replace("script-src 'unsafe-inline'", "script-src " + " ".join(scripts), 1)
    rules = rules.replace("style-src 'unsafe-inline'", "style-src " + " ".join(styles), 1)
    return page[:policy.start(1)] + rules + page[policy.end(1):]


def read(path):
    return open(path, encoding="utf-8", newline="").read()


if __name__ == "__main__":
    path = sys.argv[1]
    text = hashed(read(path), [read(other) for other in sys.argv[2:]])
    open(path, "w", encoding="utf-8", newline="").write(text)
