#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""No file that ships holds the demo answer or its pieces, in ASCII or in
UTF-16LE: only their digests may be built in.
usage: shipped_files_test.py [--name-declared FILE]... FILE...
Files after --name-declared carry the program's own name, "Tolvane", which is
also the answer's first piece; there only the rest is looked for."""
import sys

ANSWER = "Tolvane-Demo-15"
PIECES = [ANSWER[0:7], ANSWER[7:11], ANSWER[11:15]]


def main(args):
    files, name_declared = [], set()
    while args:
        arg = args.pop(0)
        if arg == "--name-declared":
            arg = args.pop(0)
            name_declared.add(arg)
        files.append(arg)
    passed = failed = 0
    for path in files:
        data = open(path, "rb").read()
        secrets = [ANSWER] + PIECES[1:] + ([] if path in name_declared else PIECES[:1])
        found = [(s, enc) for s in secrets for enc in ("ascii", "utf-16-le") if s.encode(enc) in data]
        if found:
            failed += 1
            print(f"FAIL {path} holds {found}")
        else:
            passed += 1
            print(f"PASS {path} ({len(data)} bytes) holds none of {secrets}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not files else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
