# SPDX-License-Identifier: MIT
"""Small Debian packages for the tests, made from their parts: tar archives
whose entries' modes, owners and times are given, and the ar archive around
them."""
import io
import tarfile

ROOT_TIME = 1700000000


def tar(entries):
    """A GNU tar archive of (name, body) or (name, body, mode, uid, mtime)
    entries: uid 0 is root, any other a user."""
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.GNU_FORMAT) as archive:
        for name, body, *rest in entries:
            mode, uid, mtime = rest or (0o644, 0, ROOT_TIME)
            info = tarfile.TarInfo(name)
            info.size, info.mode, info.uid, info.gid, info.mtime = len(body), mode, uid, 0, mtime
            info.uname, info.gname = ("root" if uid == 0 else "user"), "root"
            archive.addfile(info, io.BytesIO(body))
    return buffer.getvalue()


def ar(members):
    """An ar archive of (name, body) members, as dpkg-deb writes one."""
    out = b"!<arch>\n"
    for name, body in members:
        out += f"{name:<16}{0:<12}{0:<6}{0:<6}{'100644':<8}{len(body):<10}`\n".encode() + body
        out += b"\n" if len(body) % 2 else b""
    return out


def deb(control, data, data_member="data.tar"):
    """A package of a control archive and a data archive (its member's name
    says how it is compressed)."""
    return ar([("debian-binary", b"2.0\n"), ("control.tar", control), (data_member, data)])
