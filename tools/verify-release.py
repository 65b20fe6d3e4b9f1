#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks release files before they go to solvers: each program holds exactly
one set of digests, this puzzle's, in its digest block (read with
tolvane-stamp), no other puzzle's digests anywhere, and neither the answer nor
any of its pieces.

usage: verify-release.py --stamper TOLVANE-STAMP --digests D1 D2 D3 [--not DIGEST]...
                         [--source PATH]... [--template DIR] FILE...
The answer comes on standard input (UTF-8, one trailing line break dropped),
never on the command line. Prints a line per file; exits 1 if any fails.

The answer and its pieces (cut by UTF-16 code units, as the program cuts
them) are looked for as typed and folded ('?' for every non-ASCII unit, which
the program accepts alike), in UTF-8, UTF-16LE, UTF-16BE and UTF-32LE, in the
file, in every run of base64 it holds, decoded, and in a Debian package's
members (decompressed), their names and link targets, and its control files.
A file or member that cannot be looked into fails.

Chance is not a leak. A file that is its template (--template DIR: the demo
build's file of the same name, made without knowing the answer) but for the
digest block, or a package whose every member is, or a file copied unchanged
from the source tree (--source: a folder or a file, such as NOTICES.txt),
cannot hold anything of the answer: a piece found there is noted, not failed.
The whole answer fails wherever it is found."""
import argparse
import base64
import binascii
import gzip
import hashlib
import io
import lzma
import os
import re
import subprocess
import sys
import tarfile
import tempfile

PROGRAM_NAME = "Tolvane"  # the program's name is in its files by right
PIECES = [(0, 7), (7, 11), (11, 15)]
ENCODINGS = ["UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE"]
BASE64_RUN = re.compile(rb"(?:[A-Za-z0-9+/]{4}(?:\r?\n)?){3,}(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?")
# One, two or three digests' worth of hex digits standing alone, as bytes or
# UTF-16LE; longer runs are tables (a program's digit pairs).
HEX_RUN = re.compile(rb"(?<![0-9A-Fa-f])(?:[0-9A-Fa-f]{32}){1,3}(?![0-9A-Fa-f])|"
                     rb"(?<![0-9A-Fa-f]\x00)(?:(?:[0-9A-Fa-f]\x00){32}){1,3}(?![0-9A-Fa-f]\x00)")
BLOCK_OPEN = "\u27e6expected digests\u27e7".encode("utf-16-le")


class Uninspectable(Exception):
    pass


def units(text):
    return text.encode("utf-16-le", "surrogatepass")


def piece(answer, start, end):
    return units(answer)[2 * start:2 * end].decode("utf-16-le", "surrogatepass")


def folded(text):
    return "".join(c if ord(c) < 0x80 else "?" for c in units(text).decode("utf-16-le", "surrogatepass"))


def secrets(answer):
    """(what, text) for the answer and each piece, as typed and folded."""
    found = []
    for what, text in [("the answer", answer)] + [
            (f"piece {i + 1} of the answer", piece(answer, s, e)) for i, (s, e) in enumerate(PIECES)]:
        for form, value in (("", text), (", folded", folded(text))):
            if value != PROGRAM_NAME and (what + form, value) not in found and \
                    (not form or value != text):
                found.append((what + form, value))
    return found


def encoded(text):
    for name in ENCODINGS:
        yield name, text.encode(name.lower().replace("utf-16le", "utf-16-le")
                                .replace("utf-16be", "utf-16-be").replace("utf-32le", "utf-32-le"),
                                "surrogatepass")


def decoded_runs(blob):
    """Every run of base64 in BLOB, decoded (wrapped runs joined)."""
    for match in BASE64_RUN.finditer(blob):
        text = re.sub(rb"\s", b"", match.group(0))
        text = text[:len(text) - len(text) % 4]
        try:
            yield match.start(), base64.b64decode(text, validate=True)
        except (binascii.Error, ValueError):
            continue


def expand(name, blob):
    """BLOB and what it holds: base64 runs, gzip data. (name, bytes) pairs."""
    yield name, blob
    if blob[:2] == b"\x1f\x8b":
        try:
            yield from expand(f"{name} (gunzipped)", gzip.decompress(blob))
        except (OSError, EOFError) as error:
            raise Uninspectable(f"{name} is gzip data that cannot be read ({error})")
    for at, data in decoded_runs(blob):
        yield f"{name} (base64 at byte {at})", data


def tar_members(data, label):
    """(name, bytes) of every member of a tar archive: files, names, link targets."""
    try:
        archive = tarfile.open(fileobj=io.BytesIO(data))
        members = archive.getmembers()
    except (tarfile.TarError, lzma.LZMAError, EOFError) as error:
        raise Uninspectable(f"{label}the archive cannot be read ({error})")
    for member in members:
        yield f"{label}name of {member.name}", member.name.encode("utf-8", "surrogateescape")
        if member.issym() or member.islnk():
            yield f"{label}link {member.name}", member.linkname.encode("utf-8", "surrogateescape")
        elif member.isfile():
            yield f"{label}{member.name}", archive.extractfile(member).read()
        elif not member.isdir():
            raise Uninspectable(f"{label}{member.name} is neither a file, a folder nor a link")


def dpkg_deb(option, path):
    run = subprocess.run(["dpkg-deb", option, path], capture_output=True)
    if run.returncode != 0:
        raise Uninspectable(f"dpkg-deb {option} fails: {run.stderr.decode(errors='replace').strip()}")
    return run.stdout


def package_contents(path):
    """The package's own member names, its files and its control files."""
    run = subprocess.run(["ar", "t", path], capture_output=True)
    if run.returncode != 0:
        raise Uninspectable("it is not an ar archive")
    for name in run.stdout.split():
        yield f"package member name {name.decode(errors='replace')}", name
    yield from tar_members(dpkg_deb("--fsys-tarfile", path), "")
    yield from tar_members(dpkg_deb("--ctrl-tarfile", path), "control: ")


def contents(path):
    data = open(path, "rb").read()
    if path.endswith(".deb"):
        for name, blob in package_contents(path):
            yield from expand(name, blob)
    else:
        yield from expand(os.path.basename(path), data)


def read_digests(stamper, data):
    with tempfile.NamedTemporaryFile() as f:
        f.write(data)
        f.flush()
        run = subprocess.run([stamper, "--read", f.name], capture_output=True, text=True)
    if run.returncode != 0:
        return None, run.stderr.strip().split(": ", 2)[-1]
    return run.stdout.split(), None


def stamped(stamper, template, digests):
    """TEMPLATE's bytes with DIGESTS in its block."""
    with tempfile.TemporaryDirectory() as folder:
        source, target = os.path.join(folder, "template"), os.path.join(folder, "stamped")
        open(source, "wb").write(template)
        run = subprocess.run([stamper, *digests, source, target], capture_output=True, text=True)
        if run.returncode != 0:
            raise Uninspectable(f"its template cannot be stamped: {run.stderr.strip()}")
        return open(target, "rb").read()


def build_id_range(elf):
    """Where an ELF file's GNU build ID lies (a hash of the file: it changes
    with the digests), or an empty range."""
    if elf[:4] != b"\x7fELF" or elf[4] != 2:
        return range(0)
    shoff = int.from_bytes(elf[0x28:0x30], "little")
    size, count, names = (int.from_bytes(elf[o:o + 2], "little") for o in (0x3A, 0x3C, 0x3E))
    header = lambda i: elf[shoff + i * size: shoff + (i + 1) * size]
    strtab = int.from_bytes(header(names)[0x18:0x20], "little")
    for i in range(count):
        h = header(i)
        name_at = strtab + int.from_bytes(h[0:4], "little")
        if elf[name_at:elf.index(b"\0", name_at)] == b".note.gnu.build-id":
            offset = int.from_bytes(h[0x18:0x20], "little")
            return range(offset + 16, offset + int.from_bytes(h[0x20:0x28], "little"))
    return range(0)


def same_but_block(stamper, data, template, digests):
    """Whether DATA is TEMPLATE with DIGESTS stamped in (an ELF's build ID aside)."""
    expected = stamped(stamper, template, digests)
    if len(expected) != len(data):
        return False
    ignored = build_id_range(data)
    return all(i in ignored for i in range(len(data)) if data[i] != expected[i]) \
        if expected != data else True


def package_is_template(stamper, path, template, digests):
    """Whether the package is the demo package but for its programs' digests:
    every member the same but the programs, which are stamped, and md5sums,
    which gives the programs' own sums."""
    def files(deb):
        return dict(list(tar_members(dpkg_deb("--fsys-tarfile", deb), "")) +
                    list(tar_members(dpkg_deb("--ctrl-tarfile", deb), "control: ")))
    ours, theirs = files(path), files(template)
    if ours.keys() != theirs.keys():
        return False
    programs = {n for n, b in ours.items() if BLOCK_OPEN in b and not n.startswith("control")}
    sums = lambda blob: {line[34:]: line[:32] for line in blob.decode().splitlines()}
    for name, blob in ours.items():
        if name in programs:
            same = same_but_block(stamper, blob, theirs[name], digests)
        elif name == "control: ./md5sums":
            mine, demo = sums(blob), sums(theirs[name])
            same = mine.keys() == demo.keys() and all(
                md5 == (hashlib.md5(ours["./" + file]).hexdigest() if "./" + file in programs
                        else demo[file]) for file, md5 in mine.items())
        else:
            same = blob == theirs[name]
        if not same:
            return False
    return True


def source_hashes(path):
    """The SHA-256 of the file PATH, or of every file below the folder PATH."""
    if os.path.isfile(path):
        return {hashlib.sha256(open(path, "rb").read()).digest()}
    return {hashlib.sha256(open(os.path.join(d, f), "rb").read()).digest()
            for d, _, names in os.walk(path) for f in names}


def from_source(blob, sources):
    if hashlib.sha256(blob).digest() in sources:
        return True
    try:
        return hashlib.sha256(gzip.decompress(blob)).digest() in sources
    except (OSError, EOFError):
        return False


def outside_block(blob, match):
    at = blob.find(BLOCK_OPEN)
    return at < 0 or not at <= match.start() < at + len(BLOCK_OPEN) + 192


def faults(path, answer, args, sources, notes):
    data = open(path, "rb").read()
    name = os.path.basename(path)
    template = os.path.join(args.template, name) if args.template else None
    is_package = path.endswith(".deb")
    static = from_source(data, sources)

    # The digests: exactly one block, this puzzle's.
    if not static:
        programs = []
        if is_package:
            programs = [(n, b) for n, b in tar_members(dpkg_deb("--fsys-tarfile", path), "")
                        if BLOCK_OPEN in b]
            if not programs:
                yield "holds no program with a digest block"
        else:
            programs = [(name, data)]
        for program, blob in programs:
            digests, fault = read_digests(args.stamper, blob)
            if fault:
                yield f"{program}: {fault}"
            elif digests != args.digests:
                yield f"{program} holds the digests {' '.join(digests)}, not this puzzle's"

    if is_package:
        members = dict(tar_members(dpkg_deb("--fsys-tarfile", path), ""))
        control = dict(tar_members(dpkg_deb("--ctrl-tarfile", path), "control: "))
        for line in control.get("control: ./md5sums", b"").decode(errors="replace").splitlines():
            md5, file = line[:32], "./" + line[34:]
            if file not in members or hashlib.md5(members[file]).hexdigest() != md5:
                yield f"its md5sums has a line that is not the sum of a member: {line[34:]}"

    # Chance: the demo build's file but for the block.
    chance = static
    if template and os.path.exists(template) and not static:
        if is_package:
            chance = package_is_template(args.stamper, path, template, args.digests)
        else:
            chance = same_but_block(args.stamper, data, open(template, "rb").read(), args.digests)
        if not chance:
            yield "differs from the demo build's file outside its digest block"

    wanted = [(what, form, value) for what, text in secrets(answer) for form, value in encoded(text)]
    for member, blob in contents(path):
        member_static = static or from_source(blob, sources)
        for what, form, value in wanted:
            if value not in blob:
                continue
            if (chance or member_static) and not what.startswith("the answer"):
                notes.append(f"note {name}: {member} holds {what} ({form}), as the demo build or "
                             "the source file it is made from does: chance, not the answer")
            else:
                yield f"{member} holds {what} ({form})"
        for digest in args.others:
            for text in {digest, digest.lower(), digest.upper()}:
                for form, value in encoded(text):
                    if value in blob:
                        yield f"{member} holds another puzzle's digest {digest} ({form})"
        if member == "control: ./md5sums":
            continue  # sums of the members, each checked against its member
        for match in HEX_RUN.finditer(blob):
            if outside_block(blob, match) and not member_static:
                yield f"{member} holds digest-like hex digits outside its digest block"
                break


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stamper", required=True)
    parser.add_argument("--digests", nargs=3, required=True)
    parser.add_argument("--not", dest="others", action="append", default=[])
    parser.add_argument("--source", action="append", default=[])
    parser.add_argument("--template")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    answer = sys.stdin.buffer.read().decode("utf-8")
    answer = answer.removesuffix("\n").removesuffix("\r")
    if len(units(answer)) != 30:
        sys.exit("verify-release: the answer on standard input is not 15 UTF-16 code units")
    sources = set().union(*(source_hashes(p) for p in args.source))
    failed = 0
    for path in args.files:
        notes = []
        try:
            found = list(dict.fromkeys(faults(path, answer, args, sources, notes)))
        except Uninspectable as error:
            found = [f"cannot be looked into: {error}"]
        for note in dict.fromkeys(notes):
            print(note)
        for fault in found:
            print(f"FAIL {path}: {fault}")
        if not found:
            print(f"ok   {path}: this puzzle's digests, no other's, no answer or piece")
        failed += bool(found)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
