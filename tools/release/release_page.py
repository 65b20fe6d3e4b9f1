#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The release page, index.html: every file of the release folder with its
size and SHA-256, the changelog's top entry, and how to check the files.
Its own words are in the template, in English with the Chinese beside them.

usage: release_page.py --version V --changelog CHANGELOG.md --template index.html.in
                       --folder DIR > index.html"""
import argparse
import hashlib
import html
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from inline_hashes import hashed  # noqa: E402

# What each file is for, in both languages; the order the page lists them in.
FILES = [
    ("Tolvane.html", "The demo puzzle in any browser, phones included: open it and type.",
     "演示谜题，任何浏览器（包括手机）都能打开：打开后输入答案。"),
    ("Tolvane.exe", "The demo puzzle for Windows (Vista and later), standalone.",
     "Windows 版演示谜题（Vista 及以后），无须安装。"),
    ("tolvane_{version}_amd64.deb", "The demo puzzle for Debian and Ubuntu.",
     "Debian 和 Ubuntu 版演示谜题。"),
    ("Tolvane-Maker.html", "For puzzle authors: your answer in, your puzzle's files out, in the "
     "browser alone.", "供出题人使用：输入答案，得到谜题文件，只需浏览器。"),
    ("NOTICES.txt", "The licence notices that go with the files.", "这些文件附带的许可声明。"),
    ("tolvane-{version}.tar.gz", "The source, from which every file above is rebuilt byte for "
     "byte.", "源代码，可由它逐字节重建以上每个文件。"),
]


def inline(text):
    """Markdown's code spans and links, the rest escaped."""
    text = html.escape(text, quote=False)
    text = re.sub(r"`([^`]+)`", r"<code>\1</code>", text)
    return re.sub(r"\[([^\]]+)\]\(([^)]+)\)", r'<a href="\2">\1</a>', text)


def top_entry(changelog, version):
    """The changelog's entry for VERSION, as HTML: its date, headings, items."""
    lines = open(changelog, encoding="utf-8").read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith(f"## [{version}]"))
    date = lines[start].split(" - ", 1)[1]
    out, items = [], []

    def close():
        if items:
            out.append("<ul>" + "".join(f"<li>{inline(i)}</li>" for i in items) + "</ul>")
            items.clear()
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if line.startswith("### "):
            close()
            out.append(f"<h3>{inline(line[4:])}</h3>")
        elif line.startswith("- "):
            items.append(line[2:])
        elif line.startswith("  ") and items:
            items[-1] += " " + line.strip()
    close()
    return date, "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("--version", "--changelog", "--template", "--folder"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    rows = []
    for name, english, chinese in FILES:
        name = name.format(version=args.version)
        data = open(os.path.join(args.folder, name), "rb").read()
        rows.append(
            f'<tr><td><a href="{html.escape(name)}" download>{html.escape(name)}</a>'
            f'<br><span data-zh="{html.escape(chinese)}">{html.escape(english)}</span></td>'
            f'<td class="size">{len(data):,}</td>'
            f'<td><code class="sha">{hashlib.sha256(data).hexdigest()}</code></td></tr>')
    date, entry = top_entry(args.changelog, args.version)
    page = open(args.template, encoding="utf-8").read()
    for key, value in {"VERSION": args.version, "DATE": date, "FILES": "\n".join(rows),
                       "CHANGES": entry}.items():
        page = page.replace("%%" + key + "%%", value)
    # Only its own script and style may run: their hashes in its policy.
    print(hashed(page), end="")


if __name__ == "__main__":
    main()
