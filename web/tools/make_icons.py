#!/usr/bin/env python3
"""Draws the home-screen icons: the runner's ball on its road, in the game's colours."""
import pathlib
import struct
import sys
import zlib


def pixel(x, y, size):
    u, v = x / size, y / size
    # The night sky, lighter towards the bottom.
    r, g, b = 27 + int(30 * v), 31 + int(20 * v), 58 + int(50 * v)
    # The road: a band narrowing to the horizon.
    half = 0.08 + 0.34 * max(0.0, v - 0.45) / 0.55
    if v > 0.45 and abs(u - 0.5) < half:
        r, g, b = 240, 240, 250
    # The ball, with a soft highlight.
    dx, dy = u - 0.5, v - 0.52
    if dx * dx + dy * dy < 0.2 ** 2:
        shade = 1.0 - 1.4 * ((dx + 0.07) ** 2 + (dy + 0.07) ** 2) ** 0.5
        r, g, b = int(255 * max(0.55, shade)), int(204 * max(0.55, shade)), int(51 * max(0.55, shade))
    return bytes((min(r, 255), min(g, 255), min(b, 255)))


def png(size):
    rows = b"".join(b"\0" + b"".join(pixel(x, y, size) for x in range(size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


site = pathlib.Path(sys.argv[1])
for size in (192, 512):
    (site / f"icon-{size}.png").write_bytes(png(size))
