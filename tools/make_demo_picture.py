#!/usr/bin/env python3
"""Writes the demo's landscape picture demo/Shared/sample.png (standard library only)."""
import math
import struct
import sys
import zlib

W, H = 480, 300


def pixel(x, y):
    sun = math.hypot(x - 360, y - 80)
    if sun < 34:
        return (255, 214, 90)
    far = 170 + 38 * math.sin(x / 55.0) + 16 * math.sin(x / 17.0 + 1.3)
    near = 215 + 24 * math.sin(x / 80.0 + 2.0) + 8 * math.sin(x / 23.0)
    if y > near:
        shade = (y - near) / (H - near + 1)
        return (int(70 + 40 * shade), int(150 - 30 * shade), int(60 - 20 * shade))
    if y > far:
        shade = (y - far) / (near - far + 1)
        return (int(95 - 20 * shade), int(110 - 20 * shade), int(140 - 30 * shade))
    t = y / far
    glow = max(0.0, 1.0 - sun / 160.0) * 40
    return (int(110 + 90 * t + glow), int(160 + 60 * t + glow * 0.8), int(235 - 10 * t))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main(path):
    rows = bytearray()
    for y in range(H):
        rows.append(0)
        for x in range(W):
            rows.extend(bytes(min(255, max(0, c)) for c in pixel(x, y)))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "demo/Shared/sample.png")
