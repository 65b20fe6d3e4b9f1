#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The worked vector in docs/sealed-puzzles.md, made again by an Argon2id
nobody here built (Debian's libargon2, through ctypes) and Python's own
keyed BLAKE2b: the document's numbers are the construction's, not only this
program's. (answer/ is held to the same numbers by sealed_test.)

usage: seal_vector_test.py DOC"""
import ctypes
import hashlib
import re
import sys
import unittest

DOC = sys.argv.pop(1) if len(sys.argv) > 1 else "docs/sealed-puzzles.md"


class Context(ctypes.Structure):
    # argon2.h's argon2_context, as the library was built with it.
    _fields_ = [("out", ctypes.c_char_p), ("outlen", ctypes.c_uint32),
                ("pwd", ctypes.c_char_p), ("pwdlen", ctypes.c_uint32),
                ("salt", ctypes.c_char_p), ("saltlen", ctypes.c_uint32),
                ("secret", ctypes.c_char_p), ("secretlen", ctypes.c_uint32),
                ("ad", ctypes.c_char_p), ("adlen", ctypes.c_uint32),
                ("t_cost", ctypes.c_uint32), ("m_cost", ctypes.c_uint32),
                ("lanes", ctypes.c_uint32), ("threads", ctypes.c_uint32),
                ("version", ctypes.c_uint32),
                ("allocate_cbk", ctypes.c_void_p), ("free_cbk", ctypes.c_void_p),
                ("flags", ctypes.c_uint32)]


def argon2id(password, salt, ad, passes, memory_kib, lanes, length):
    library = ctypes.CDLL("libargon2.so.1")
    out = ctypes.create_string_buffer(length)
    context = Context(ctypes.cast(out, ctypes.c_char_p), length, password, len(password), salt, len(salt), None, 0,
                      ad, len(ad), passes, memory_kib, lanes, lanes, 0x13, None, None, 0)
    result = library.argon2id_ctx(ctypes.byref(context))
    if result != 0:
        raise RuntimeError(f"argon2id_ctx failed: {result}")
    return out.raw


def read_vector(path):
    """The `name: value` lines of the document's fenced vector block."""
    text = open(path, encoding="utf-8").read()
    block = re.search(r"```text\n(# worked vector\n.*?)```", text, re.S)
    if not block:
        raise AssertionError(f"{path} has no worked vector block")
    vector = {}
    for line in block.group(1).splitlines()[1:]:
        name, _, value = line.partition(":")
        vector[name.strip()] = value.strip()
    return vector


class WorkedVector(unittest.TestCase):
    def setUp(self):
        self.v = read_vector(DOC)

    def test_an_independent_argon2id_gives_the_documented_numbers(self):
        v = self.v
        answer = v["answer"]
        self.assertEqual(len(answer.encode("utf-16-le")), 30, "the answer is 15 units")
        out = argon2id(answer.encode("utf-16-le"), bytes.fromhex(v["salt"]),
                       v["associated data"].encode("ascii"), int(v["passes"]),
                       int(v["memory KiB"]), int(v["lanes"]), int(v["output bytes"]))
        self.assertEqual(out[:32].hex(), v["verifier"])
        self.assertEqual(out[32:64].hex(), v["tag key"])
        keystream = [int.from_bytes(out[64 + 2 * i:66 + 2 * i], "little") for i in range(120)]
        self.assertEqual(" ".join(f"{u:04x}" for u in keystream[:4]), v["keystream, first units"])

        message = v["message"].encode("utf-16-le")
        units = [int.from_bytes(message[i:i + 2], "little") for i in range(0, len(message), 2)]
        units += [0xFFFF] * (120 - len(units))
        sealed = [u ^ k for u, k in zip(units, keystream)]
        self.assertEqual(" ".join(f"{u:04x}" for u in sealed[:4]), v["sealed message, first units"])
        slot = b"".join(u.to_bytes(2, "little") for u in sealed)
        tag = hashlib.blake2b(slot, digest_size=32, key=out[32:64]).hexdigest()
        self.assertEqual(tag, v["tag"])

        fields = (f"{int(v['memory KiB']):08x}{int(v['passes']):08x}{int(v['lanes']):08x}"
                  + v["salt"] + v["verifier"] + v["tag"])
        self.assertEqual(fields, v["fields"])
        self.assertEqual(hashlib.sha256(slot).hexdigest(), v["sealed message slot, SHA-256"])

    def test_another_answer_gives_another_verifier(self):
        v = self.v
        out = argon2id("Harbour-Lamp-43".encode("utf-16-le"), bytes.fromhex(v["salt"]),
                       v["associated data"].encode("ascii"), int(v["passes"]),
                       int(v["memory KiB"]), int(v["lanes"]), 32)
        self.assertNotEqual(out.hex(), v["verifier"])


if __name__ == "__main__":
    unittest.main()
