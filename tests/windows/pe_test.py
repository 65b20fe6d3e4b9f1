#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What Tolvane.exe declares, read back with an independent PE parser
(python3-pefile): machine and subsystem, imports, manifest, version record
and icon. usage: pe_test.py Tolvane.exe"""
import struct
import sys
import xml.etree.ElementTree as ET

import pefile

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
# DLLs that every Windows has; the MinGW runtime DLLs must not be among the imports.
ALLOWED_IMPORTS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll"}
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10",
}

passed = failed = 0


def check(what, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"PASS {what}")
    else:
        failed += 1
        print(f"FAIL {what} {detail}")


def resources(pe):
    """{(type, name): [(lang, bytes)]} for every resource leaf."""
    out = {}
    for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for n in t.directory.entries:
            name = str(n.name) if n.name is not None else n.id
            for lang in n.directory.entries:
                d = lang.data.struct
                out.setdefault((t.id, name), []).append(
                    ((lang.data.sublang << 10) | lang.data.lang, pe.get_data(d.OffsetToData, d.Size)))
    return out


def local(tag):
    return tag.rsplit("}", 1)[-1]


def find(root, name):
    return [e for e in root.iter() if local(e.tag) == name]


def main(path):
    pe = pefile.PE(path)
    check("32-bit x86 (machine 0x14c)", pe.FILE_HEADER.Machine == 0x14C, hex(pe.FILE_HEADER.Machine))
    check("PE32, not PE32+", pe.OPTIONAL_HEADER.Magic == 0x10B)
    check("GUI subsystem", pe.OPTIONAL_HEADER.Subsystem == 2, pe.OPTIONAL_HEADER.Subsystem)
    check("runs on Windows Vista and later (subsystem version <= 6.0)",
          (pe.OPTIONAL_HEADER.MajorSubsystemVersion, pe.OPTIONAL_HEADER.MinorSubsystemVersion) <= (6, 0))
    check("no time stamp in the header", pe.FILE_HEADER.TimeDateStamp == 0, pe.FILE_HEADER.TimeDateStamp)
    imports = {e.dll.decode().lower() for e in pe.DIRECTORY_ENTRY_IMPORT}
    check(f"imports only system DLLs: {sorted(imports)}", imports <= ALLOWED_IMPORTS,
          sorted(imports - ALLOWED_IMPORTS))

    res = resources(pe)
    manifests = res.get((RT_MANIFEST, 1), [])
    check("one manifest, resource id 1", len(manifests) == 1 and
          len([k for k in res if k[0] == RT_MANIFEST]) == 1)
    root = ET.fromstring(manifests[0][1]) if manifests else ET.Element("none")
    text = lambda name: [e.text for e in find(root, name)]
    check("dpiAware true/pm", text("dpiAware") == ["true/pm"], text("dpiAware"))
    check("dpiAwareness PerMonitorV2", text("dpiAwareness") == ["PerMonitorV2"], text("dpiAwareness"))
    cc = [e.attrib for e in find(root, "assemblyIdentity")
          if e.get("name") == "Microsoft.Windows.Common-Controls"]
    check("depends on Common-Controls 6.0.0.0", [a.get("version") for a in cc] == ["6.0.0.0"], cc)
    level = [e.attrib for e in find(root, "requestedExecutionLevel")]
    check("asInvoker, uiAccess false", level == [{"level": "asInvoker", "uiAccess": "false"}], level)
    oses = [e.get("Id") for e in find(root, "supportedOS")]
    check("supported: Vista, 7, 8, 8.1, 10", sorted(oses) == sorted(SUPPORTED_OS),
          [SUPPORTED_OS.get(o, o) for o in oses])

    ffi = pe.VS_FIXEDFILEINFO[0]
    version = lambda ms, ls: f"{ms >> 16}.{ms & 0xffff}.{ls >> 16}.{ls & 0xffff}"
    check("file version 1.0.0.0", version(ffi.FileVersionMS, ffi.FileVersionLS) == "1.0.0.0")
    check("product version 1.0.0.0", version(ffi.ProductVersionMS, ffi.ProductVersionLS) == "1.0.0.0")
    check("file type application", ffi.FileType == 1, ffi.FileType)
    check("file system 32-bit Windows", ffi.FileOS == 4, hex(ffi.FileOS))
    check("no flags", ffi.FileFlags & ffi.FileFlagsMask == 0, hex(ffi.FileFlags))
    tables, translations = {}, []
    for fileinfo in pe.FileInfo:
        for fi in fileinfo:
            if fi.Key == b"StringFileInfo":
                for st in fi.StringTable:
                    tables[st.LangID.decode().upper()] = {k.decode(): v.decode() for k, v in st.entries.items()}
            elif fi.Key == b"VarFileInfo":
                for var in fi.Var:
                    words = var.entry.get(b"Translation", "").split()
                    translations += [(int(a, 16), int(b, 16)) for a, b in zip(words[::2], words[1::2])]
    check("one string table, US English / 1252 (040904E4)", list(tables) == ["040904E4"], list(tables))
    strings = tables.get("040904E4", {})
    for key, value in [("FileDescription", "Tolvane"), ("ProductName", "Tolvane"),
                       ("FileVersion", "1.0.0.0"), ("ProductVersion", "1.0.0.0")]:
        check(f"{key} = {value}", strings.get(key) == value, strings.get(key))
    check("no other string in the record", sorted(strings) ==
          ["FileDescription", "FileVersion", "ProductName", "ProductVersion"], sorted(strings))
    check("translation 0x0409, 1252", translations == [(0x0409, 1252)], translations)

    groups = res.get((RT_GROUP_ICON, "MAINICON"), [])
    check("icon group MAINICON", len(groups) == 1)
    if groups:
        raw = groups[0][1]
        count = struct.unpack("<HHH", raw[:6])[2]
        entries = [struct.unpack("<BBBBHHIH", raw[6 + 14 * i: 20 + 14 * i]) for i in range(count)]
        check("MAINICON holds one image, 32 x 32 at 32 bits per pixel",
              [(w, h, bpp) for w, h, _, _, _, bpp, _, _ in entries] == [(32, 32, 32)], entries)
        image = res.get((RT_ICON, entries[0][7]), [(0, b"")])[0][1]
        _, w, h2, _, bpp = struct.unpack("<IiiHH", image[:16])
        check("the image itself is 32 x 32 x 32", (w, h2 // 2, bpp) == (32, 32, 32), (w, h2, bpp))

    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
