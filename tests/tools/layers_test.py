#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The author's tools are layered: a library includes only the layers below
its own (and its own folder), never a front end; the front ends (the
tolvane-* programs and the author's page) stand on top. Rules that every
tool shares live once, in core/: the base64 alphabet is written there alone.

usage: layers_test.py SOURCE_DIR"""
import pathlib
import re
import sys

LAYERS = {"core": 0, "digests": 1, "stamp": 1, "check": 2, "recipe": 3, "maker": 4}
FRONT_ENDS = re.compile(r"^(tolvane-.*\.cpp|Maker\.cpp|NoPackages\.cpp)$")
ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def main():
    tools = pathlib.Path(sys.argv[1]) / "tools"
    faults = []
    sources = [p for p in tools.rglob("*") if p.suffix in (".cpp", ".h")]
    for path in sources:
        folder = path.relative_to(tools).parts[0]
        if folder not in LAYERS:
            faults.append(f"{path.relative_to(tools)}: in no layer ({', '.join(LAYERS)})")
            continue
        front_end = bool(FRONT_ENDS.match(path.name))
        for included in re.findall(r'^#include "tools/([^/"]+)/([^"]+)"', path.read_text(), re.M):
            to, name = included
            where = f"{path.relative_to(tools)} includes tools/{to}/{name}"
            if FRONT_ENDS.match(name) or to == "maker":
                faults.append(f"{where}: a front end")
            elif to not in LAYERS:
                faults.append(f"{where}: a folder in no layer")
            elif not front_end and to != folder and LAYERS[to] >= LAYERS[folder]:
                faults.append(f"{where}: not a layer below {folder}/")
    holders = [str(p.relative_to(tools)) for p in sources if ALPHABET in p.read_text()]
    if holders != ["core/Base64.cpp"]:
        faults.append(f"the base64 alphabet is written in {holders or 'no file'}, not in core/Base64.cpp alone")
    for fault in faults:
        print("FAIL", fault)
    print(f"{len(sources)} files looked at, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
