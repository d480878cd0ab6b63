#!/usr/bin/env python3
"""Draws the plug-in icon, Resources/Icon128.png: a Blueprint node over a tessellated tile.

    python3 Resources/DrawIcon.py [OUTPUT.png]     write the icon (default: beside this script)
    python3 Resources/DrawIcon.py --check FILE     exit 1 when FILE's pixels are not the drawing

Only the standard library: the PNG is written with zlib and struct. The check compares decoded
pixels, not bytes, so another zlib version that compresses differently still passes.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 4  # per axis, for smooth edges


def rounded_box(x, y, left, top, right, bottom, radius):
    """Whether (x, y) lies in the box with rounded corners."""
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(x, y):
    """The colour (r, g, b, a) of one sample point of the icon."""
    if not rounded_box(x, y, 2, 2, 126, 126, 18):
        return (0, 0, 0, 0)
    # The tile: triangles in two shades of slate, the tessellation the name is about.
    row = math.floor(y / 16)
    shift = (x / 16 + (row % 2) * 0.5) % 1
    upward = (y / 16 - row) > abs(shift * 2 - 1)
    base = (38, 52, 70) if upward else (30, 42, 58)
    colour = base
    # The node: a dark body with a green title bar, as the editor draws a pure function.
    if rounded_box(x, y, 20, 30, 108, 100, 9):
        colour = (60, 122, 58) if y < 50 else (24, 24, 24)
        # Pins: rings on the left (a text and a number input), a filled one on the right.
        for cy, pin in ((64, (255, 0, 212)), (84, (160, 255, 57))):
            d = math.hypot(x - 34, y - cy)
            if 3.5 <= d <= 6.5:
                colour = pin
        if math.hypot(x - 94, y - 74) <= 6.5:
            colour = (11, 88, 198) if math.hypot(x - 94, y - 74) > 3.5 else (120, 170, 240)
        # The title: a white bar for the text.
        if 42 <= y <= 44 and 32 <= x <= 84:
            colour = (240, 240, 240)
        if 34 <= y <= 46 and 26 <= x <= 29:
            colour = (240, 240, 240)
    return colour + (255,)


def draw():
    """The icon's rows of RGBA bytes."""
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            total = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            alpha = total[3]
            count = SAMPLES * SAMPLES
            if alpha == 0:
                row += bytes(4)
            else:
                row += bytes([round(total[0] / alpha), round(total[1] / alpha),
                              round(total[2] / alpha), round(alpha / count)])
        rows.append(bytes(row))
    return rows


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def encode(rows):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def decode(data):
    """The filtered scanlines of a PNG this script wrote (no filters, one or more IDAT chunks)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    at = 8
    idat = b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    try:
        return zlib.decompress(idat)
    except zlib.error:
        return None


def main(args):
    here = os.path.dirname(os.path.abspath(__file__))
    if args[:1] == ["--check"] and len(args) == 2:
        with open(args[1], "rb") as file:
            stored = decode(file.read())
        expected = b"".join(b"\x00" + row for row in draw())
        if stored != expected:
            print(f"{args[1]} is not what {os.path.basename(__file__)} draws; run it again",
                  file=sys.stderr)
            return 1
        return 0
    if len(args) > 1 or args[:1] == ["--check"]:
        print(__doc__, file=sys.stderr)
        return 2
    output = args[0] if args else os.path.join(here, "Icon128.png")
    with open(output, "wb") as file:
        file.write(encode(draw()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
