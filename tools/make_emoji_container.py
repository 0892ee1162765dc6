#!/usr/bin/python3
"""Builds resources/emoji.zteg, the built-in emoji glyph container.

Reads the catalogue rows from render/ztemojidata.cpp, takes each emoji's colour bitmap
from Noto Color Emoji (Debian fonts-noto-color-emoji, SIL OFL 1.1), scales it to 64 x 64
and stores it as an 8-bit palette PNG with transparency. The container layout, all
integers 32-bit unsigned little-endian:

    "ZTEG", version 1, entry count N,
    N directory entries: name length (1 byte), name, data offset, data size,
    then the PNG files back to back in directory order.

Entries are named like the glyph files ("emoji_u" + code points without FE0F, lower-case
hex of at least four digits, joined by "_") and sorted by name in byte order.

Needs python3-fonttools and python3-pil; run with /usr/bin/python3:
    tools/make_emoji_container.py [--font PATH] [--out PATH]
"""
import argparse
import io
import re
import struct
import sys
from pathlib import Path

from fontTools.ttLib import TTFont
from PIL import Image

ROOT = Path(__file__).resolve().parent.parent
FONT = Path("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")
SIZE = 64
VS16 = 0xFE0F


def catalogue_codes(source: Path):
    """The code point lists of the catalogue rows, in catalogue order."""
    rows = re.findall(r'^\s*"(\d+\|[0-9A-Fa-f-]+\|[^"|]*\|[^"]*)",\s*$',
                      source.read_text(encoding="utf-8"), re.M)
    return [[int(piece, 16) for piece in row.split("|")[1].split("-")] for row in rows]


def file_name(codes):
    return "emoji_u" + "_".join("%04x" % cp for cp in codes if cp != VS16)


class GlyphFinder:
    """Maps a code point sequence to the font glyph that draws it (cmap plus ligatures)."""

    def __init__(self, font):
        self.cmap = font.getBestCmap()
        self.ligatures = {}
        for lookup in font["GSUB"].table.LookupList.Lookup:
            for table in lookup.SubTable:
                if lookup.LookupType == 7:
                    table = table.ExtSubTable
                if table.LookupType != 4:
                    continue
                for first, ligs in table.ligatures.items():
                    for lig in ligs:
                        self.ligatures.setdefault((first, *lig.Component), lig.LigGlyph)

    def glyph(self, codes):
        codes = [cp for cp in codes if cp != VS16]
        names = [self.cmap.get(cp) for cp in codes]
        if None in names:
            return None
        if len(names) == 1:
            return names[0]
        return self.ligatures.get(tuple(names))


def picture(font, glyph):
    """The glyph's bitmap scaled into a 64 x 64 palette PNG with transparency."""
    strike = font["CBDT"].strikeData[0]
    image = Image.open(io.BytesIO(strike[glyph].imageData)).convert("RGBA")
    scale = SIZE / max(image.width, image.height)
    w, h = max(1, round(image.width * scale)), max(1, round(image.height * scale))
    image = image.resize((w, h), Image.LANCZOS)
    canvas = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    canvas.paste(image, ((SIZE - w) // 2, (SIZE - h) // 2))
    palette = canvas.quantize(colors=256, method=Image.Quantize.FASTOCTREE)
    out = io.BytesIO()
    palette.save(out, format="PNG", optimize=True)
    return out.getvalue()


def container(entries):
    """entries: (name, png bytes) sorted by name."""
    directory_size = 12 + sum(1 + len(name) + 8 for name, _ in entries)
    head = bytearray(b"ZTEG" + struct.pack("<II", 1, len(entries)))
    offset = directory_size
    for name, data in entries:
        encoded = name.encode("ascii")
        head += bytes([len(encoded)]) + encoded + struct.pack("<II", offset, len(data))
        offset += len(data)
    return bytes(head) + b"".join(data for _, data in entries)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--font", type=Path, default=FONT)
    parser.add_argument("--out", type=Path, default=ROOT / "resources" / "emoji.zteg")
    args = parser.parse_args()

    codes = catalogue_codes(ROOT / "render" / "ztemojidata.cpp")
    if len(codes) != 443:
        sys.exit("expected 443 catalogue rows, found %d" % len(codes))
    font = TTFont(str(args.font))
    finder = GlyphFinder(font)
    entries = []
    for row in codes:
        glyph = finder.glyph(row)
        if glyph is None:
            sys.exit("no glyph for " + file_name(row))
        entries.append((file_name(row), picture(font, glyph)))
    entries.sort(key=lambda e: e[0].encode("ascii"))
    data = container(entries)
    args.out.write_bytes(data)
    print("%s: %d entries, %d bytes" % (args.out, len(entries), len(data)))


if __name__ == "__main__":
    main()
