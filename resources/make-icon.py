#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the application icon: a keyhole in a blue disc, described on a 32-unit
grid and drawn at each size from that description. Writes Tolvane.ico, the
Windows MAINICON (one 32 x 32 image, 32 bits per pixel), and icons/N.png for
Linux desktops at the usual hicolor sizes (icons/32.png is also the Qt
build's MAINICON). Run it again only to change the picture."""
import math
import struct
import zlib

SIZE = 32  # the Windows icon
PNG_SIZES = [32, 48, 64, 128, 256]


def pixel(x, y, size=SIZE):
    """RGBA of the pixel centred at (x + 0.5, y + 0.5), antialiased 4x4."""
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(4):
        for sx in range(4):
            # the point in grid units
            px, py = (x + (sx + 0.5) / 4) * 32 / size, (y + (sy + 0.5) / 4) * 32 / size
            dx, dy = px - 16, py - 16
            if math.hypot(dx, dy) > 15:
                continue
            in_hole = math.hypot(px - 16, py - 12.5) < 4.5 or (
                12.5 <= py <= 25 and abs(px - 16) < 1.5 + (py - 12.5) * 0.22)
            if in_hole:
                colour = (250, 204, 64)  # gold
            else:
                shade = 1 - 0.25 * (dy + 15) / 30
                colour = (int(30 * shade), int(90 * shade), int(200 * shade))
            for i in range(3):
                acc[i] += colour[i]
            acc[3] += 255
    covered = acc[3] / 255
    if covered == 0:
        return (0, 0, 0, 0)
    return tuple(round(acc[i] / covered) for i in range(3)) + (round(acc[3] / 16),)


def draw(size):
    return [[pixel(x, y, size) for x in range(size)] for y in range(size)]


rows = draw(SIZE)

# ICO: one 32 bpp DIB (bottom-up BGRA, then a 1 bpp AND mask, rows padded to 4 bytes).
xor = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
mask = b"".join(
    sum((1 << (7 - (x % 8))) for x in range(k, k + 8) if row[x][3] == 0).to_bytes(1, "big")
    for row in reversed(rows) for k in range(0, SIZE, 8))
dib = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
image = dib + xor + mask
ico = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 22)
with open("Tolvane.ico", "wb") as f:
    f.write(ico + image)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(size):
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in draw(size))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


for size in PNG_SIZES:
    with open(f"icons/{size}.png", "wb") as f:
        f.write(png(size))
