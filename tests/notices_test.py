#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every library the linker built into a puzzle file is one whose licence we
know, and the file carries (or comes with) every notice those licences ask for.

  notices_test.py exe MAP CXX NOTICES [NAME=FILE...]
                                          Tolvane.exe: LLD's link map, the
                                          cross compiler that finds its archives
  notices_test.py page TRACE PAGE NOTICES [NAME=FILE...]
                                          Tolvane.html: wasm-ld's --trace
  NAME=FILE: the notice of code fetched from a registry at set-up (argon2),
  as its package gives it

A library that is not in the table below fails the test, named: adding one to
the link means reading its licence and, where it asks, adding its notice."""
import os
import re
import subprocess
import sys

LICENSES = os.path.join(os.path.dirname(__file__), "..", "resources", "licenses")

# What each piece of code is, by the archive or object it comes from.
ORIGINS = {
    # GCC's runtime: the GCC Runtime Library Exception asks for no notice.
    "libstdc++.a": "gcc", "libsupc++.a": "gcc", "libgcc.a": "gcc", "libgcc_eh.a": "gcc",
    "crtbegin.o": "gcc", "crtend.o": "gcc",
    # mingw-w64: start-up code, C runtime glue, import libraries.
    "crt2.o": "mingw-w64", "libmingw32.a": "mingw-w64", "libmingwex.a": "mingw-w64",
    "libmsvcrt.a": "mingw-w64", "libmoldname.a": "mingw-w64", "libkernel32.a": "mingw-w64",
    "libuser32.a": "mingw-w64", "libgdi32.a": "mingw-w64", "libcomctl32.a": "mingw-w64",
    "libadvapi32.a": "mingw-w64", "libshell32.a": "mingw-w64",
    # Emscripten's system libraries.
    "libc.a": "musl and emscripten", "libnoexit.a": "emscripten",
    "libstubs.a": "emscripten", "libemmalloc-noerrno.a": "emscripten", "libemmalloc.a": "emscripten",
    # LLVM's runtimes: Apache-2.0 WITH LLVM-exception asks for no notice in
    # compiled form.
    "libc++-except.a": "llvm", "libc++abi-except.a": "llvm", "libc++.a": "llvm",
    "libc++abi.a": "llvm", "libcompiler_rt.a": "llvm", "libunwind-except.a": "llvm",
    # Argon2's reference code, from the npm registry's argon2 package: built
    # here, from its own sources.
    "libargon2ref.a": "argon2",
}
NOTICE_FILES = {"mingw-w64": ["mingw-w64-runtime.txt"], "emscripten": ["emscripten.txt"],
                "musl and emscripten": ["musl.txt", "emscripten.txt"], "gcc": [], "llvm": [],
                "argon2": ["argon2"]}
# Notices that come with their code from a registry, not from
# resources/licenses: their files, from the command line.
FETCHED_NOTICES = {}
ARGON2_OBJECTS = {f"{name}.c.obj" for name in ("argon2", "core", "ref", "blake2b", "no-encoding")}
OURS = re.compile(r"\.(cpp\.obj|cpp\.o|rc\.res)$|/libtolvane_\w+\.a$")


def exe_origins(map_path, cxx):
    """Origins of what LLD's map lists. It names an archive's members, not the
    archive: each member is looked up in the archives of ORIGINS."""
    members = {}
    for name in ORIGINS:
        path = subprocess.run([cxx, f"-print-file-name={name}"], capture_output=True,
                              text=True, check=True).stdout.strip()
        if not os.path.isabs(path):
            continue  # the toolchain has no such file
        if name.endswith(".o"):
            members.setdefault(name, set()).add(name)
            continue
        listing = subprocess.run(["i686-w64-mingw32-ar", "t", path], capture_output=True,
                                 text=True, check=True).stdout.split()
        for member in listing:
            members.setdefault(member, set()).add(name)
    found = set()
    for line in open(map_path, encoding="utf-8", errors="replace"):
        match = re.match(r"\s*[0-9a-f]+\s+[0-9a-f]+\s+\d+\s+(\S.*?):\(", line)
        if not match:
            continue
        piece = os.path.basename(match.group(1))
        # LLD names an archive's member alone: the reference code's objects
        # are known by its sources' names (cmake/Argon2.cmake builds these).
        if piece.startswith("libargon2ref.a(") or piece in ARGON2_OBJECTS:
            found.add((ORIGINS["libargon2ref.a"],))
            continue
        if OURS.search(piece):
            continue
        archives = members.get(piece)
        found.add(tuple(sorted(ORIGINS[a] for a in archives)) if archives else ("?", piece))
    return found


def page_origins(trace_path):
    found = {("emscripten",)}  # the page's JavaScript runtime
    for line in open(trace_path, encoding="utf-8"):
        line = line.strip()
        if not line or OURS.search(line.split("(")[0]) or OURS.search(line):
            continue
        archive = os.path.basename(line.split("(")[0])
        found.add((ORIGINS[archive],) if archive in ORIGINS else ("?", archive))
    return found


def owed(origins):
    """The notice files owed, and the faults: code of an unknown origin."""
    files, faults = set(), []
    for origin in origins:
        if origin[0] == "?":
            faults.append(f"{origin[1]} is built in, and its licence is not in the table")
            continue
        for each in origin:
            files.update(NOTICE_FILES[each])
    return files, faults


def notice(name):
    if name in FETCHED_NOTICES:
        return open(FETCHED_NOTICES[name], encoding="utf-8").read().strip()
    if not os.path.exists(os.path.join(LICENSES, name)):
        sys.exit(f"the notice of {name} comes from its package: give it as {name}=FILE")
    return open(os.path.join(LICENSES, name), encoding="utf-8").read().strip()


def main():
    kind, link_record, where, notices_path = sys.argv[1:5]
    for fetched in sys.argv[5:]:
        name, path = fetched.split("=", 1)
        FETCHED_NOTICES[name] = path
    notices = open(notices_path, encoding="utf-8").read()
    if kind == "exe":
        origins = exe_origins(link_record, where)
        carriers = {"NOTICES.txt": notices}
    else:
        origins = page_origins(link_record)
        page = open(where, encoding="utf-8").read()
        comments = "".join(re.findall(r"<!--(.*?)-->", page, re.S))
        carriers = {"NOTICES.txt": notices, "the page's own comment": comments}
    files, faults = owed(origins)
    print("built in:", ", ".join(sorted("/".join(o) for o in origins)))
    for name in sorted(files):
        for carrier, text in carriers.items():
            if notice(name) not in text:
                faults.append(f"{carrier} lacks the notice of {name}")
            else:
                print(f"ok   {carrier} carries {name}")
    if notice("../../LICENSE") not in notices:
        faults.append("NOTICES.txt lacks Tolvane's own licence")
    for fault in faults:
        print("FAIL", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
