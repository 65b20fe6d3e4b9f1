#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Each backend opens with one line per field of the form description, in the
description's order: `[x] Field: ...` where it honours the field, `[ ] Field:
why not` where it ignores it. The three lists name the same fields, and every
field of forms/FormDescription.h, so two backends compare line by line.

usage: backend_checklists_test.py SOURCE_DIR"""
import os
import re
import sys

BACKENDS = ["forms/win32/Win32Peers.cpp", "forms/qt/QtPeers.cpp", "forms/web/WebPeers.cpp"]


def structs(header):
    """{struct name: [(member, type)]} in declaration order."""
    found = {}
    for name, body in re.findall(r"^struct (\w+) \{\n(.*?)^\};", header, re.S | re.M):
        members = []
        for line in body.splitlines():
            line = line.split("//")[0].strip()
            if not line.endswith(";") or "(" in line:
                continue
            kind, declarators = line[:-1].split(None, 1)
            for declarator in declarators.split(","):
                members.append((declarator.split("=")[0].strip(), kind))
        found[name] = members
    return found


def fields(all_structs, name, prefix=""):
    """The description's fields, a struct member expanded into its own."""
    out = []
    for member, kind in all_structs[name]:
        inner = re.sub(r"std::vector<(\w+)>", r"\1", kind)
        if inner in all_structs:
            out += fields(all_structs, inner, prefix + member + ".")
        else:
            out.append(prefix + member)
    return out


def checklist(source):
    """[(field, honoured)] from a backend's opening comment."""
    return [(m.group(2), m.group(1) == "x")
            for m in re.finditer(r"^//  \[([x ])\] ([\w.]+):", source, re.M)]


def main(root):
    header = open(os.path.join(root, "forms/FormDescription.h")).read()
    expected = fields(structs(header), "TFormDescription")
    results = [("the form description has fields to list", len(expected) > 10, expected)]
    for path in BACKENDS:
        listed = [name for name, _ in checklist(open(os.path.join(root, path)).read())]
        results.append((f"{path} lists every field, in the description's order",
                        listed == expected,
                        f"missing {[f for f in expected if f not in listed]}, "
                        f"unknown {[f for f in listed if f not in expected]}"))
    failed = 0
    for what, ok, detail in results:
        print(("PASS " if ok else "FAIL ") + what + ("" if ok else f" ({detail})"))
        failed += not ok
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
