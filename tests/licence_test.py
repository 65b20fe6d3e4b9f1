#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Our licence is stated where it must be: every source file of ours opens
with its SPDX tag, and the package's copyright file carries LICENSE's terms
word for word.

usage: licence_test.py SOURCE_DIR"""
import os
import re
import subprocess
import sys

TAG = "SPDX-License-Identifier: MIT"
CODE = re.compile(r"(\.(cpp|h|in|js|py|sh|cmake|rc|qrc|xml|desktop)|CMakeLists\.txt|\.supp)$")
# Not ours to tag: others' licence texts and the notices made of them; the
# manifest is embedded in the exe as it stands, byte for byte; the Debian
# changelog's format has no place for a tag.
EXEMPT = re.compile(r"^resources/(licenses/|NOTICES\.txt\.in$|Tolvane\.manifest$|changelog\.in$)"
                    r"|^tests/fuzz/seeds/")


def tracked(root):
    listing = subprocess.run(["git", "-C", root, "ls-files"], capture_output=True, text=True)
    if listing.returncode == 0:
        return listing.stdout.split()
    return [os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root)
            if "/build" not in d and "/.git" not in d for f in fs]


def is_code(root, name):
    if CODE.search(name):
        return True
    with open(os.path.join(root, name), "rb") as f:
        return f.read(2) == b"#!"


def main():
    root = sys.argv[1]
    faults = []
    files = [f for f in tracked(root) if os.path.isfile(os.path.join(root, f))
             and not EXEMPT.search(f) and is_code(root, f)]
    for name in files:
        with open(os.path.join(root, name), encoding="utf-8") as f:
            head = [next(f, "") for _ in range(3)]
        if not any(TAG in line for line in head):
            faults.append(f"{name} does not open with '{TAG}'")
    print(f"{len(files)} source files read")

    licence = open(os.path.join(root, "LICENSE"), encoding="utf-8").read().split("\n", 4)[4]
    copyright_file = open(os.path.join(root, "resources", "copyright"), encoding="utf-8").read()
    stanza = copyright_file.split("\nLicense: MIT\n")[-1]
    terms = "\n".join("" if line == " ." else line[1:] for line in stanza.rstrip("\n").split("\n"))
    if terms.strip() != licence.strip():
        faults.append("the MIT terms in resources/copyright differ from LICENSE")
    if "Copyright: 2026 Tolvane developers" not in copyright_file:
        faults.append("resources/copyright does not name the copyright holder as LICENSE does")
    for fault in faults:
        print("FAIL", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
