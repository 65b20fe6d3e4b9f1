#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The author's tools are layered: a library includes only the layers below
its own (and its own folder), never a front end; the front ends stand on
top, in folders of their own (programs/: the tolvane-* programs and their
shared parts; maker/: the author's page), and include no other front end's
folder. Rules that every tool shares live once, in core/: the base64
alphabet is written there alone.

usage: layers_test.py SOURCE_DIR"""
import pathlib
import re
import sys

LAYERS = {"core": 0, "report": 1, "stamp": 1, "check": 2, "recipe": 3}
FRONT_ENDS = {"programs", "maker"}
ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def main():
    tools = pathlib.Path(sys.argv[1]) / "tools"
    faults = []
    sources = [p for p in tools.rglob("*") if p.suffix in (".cpp", ".h")]
    for path in sources:
        folder = path.relative_to(tools).parts[0]
        front_end = folder in FRONT_ENDS
        if not front_end and folder not in LAYERS:
            faults.append(f"{path.relative_to(tools)}: in no layer ({', '.join(LAYERS)}) and no front end's folder")
            continue
        if not front_end and path.name.startswith("tolvane-"):
            faults.append(f"{path.relative_to(tools)}: a program among the libraries, not in programs/")
        for included in re.findall(r'^#include "tools/([^/"]+)/([^"]+)"', path.read_text(), re.M):
            to, name = included
            where = f"{path.relative_to(tools)} includes tools/{to}/{name}"
            if to in FRONT_ENDS and to != folder:
                faults.append(f"{where}: another front end's folder")
            elif to not in LAYERS and to not in FRONT_ENDS:
                faults.append(f"{where}: a folder in no layer")
            elif not front_end and LAYERS[to] > LAYERS[folder]:
                faults.append(f"{where}: a layer above {folder}/")
            elif not front_end and to != folder and LAYERS[to] == LAYERS[folder]:
                faults.append(f"{where}: a layer beside {folder}/, not below it")
    holders = [str(p.relative_to(tools)) for p in sources if ALPHABET in p.read_text()]
    if holders != ["core/Base64.cpp"]:
        faults.append(f"the base64 alphabet is written in {holders or 'no file'}, not in core/Base64.cpp alone")
    for fault in faults:
        print("FAIL", fault)
    print(f"{len(sources)} files looked at, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
