#!/usr/bin/python3
"""Builds resources/pdffonts.ztpf, the built-in font container of the PDF writer.

Reduces five Liberation 2 faces (Debian fonts-liberation2 2.1.5, SIL OFL 1.1) to the
writer's character repertoire with fontTools' subsetter (Debian python3-fonttools) and
stores them as zlib streams at level 9. The container layout, integers 32-bit unsigned
little-endian:

    "ZTPF", version 1, entry count N,
    N directory entries: name length (1 byte), name, data offset, compressed length,
    uncompressed length, then the zlib streams back to back in directory order.

Run with /usr/bin/python3:
    tools/make_pdf_fonts.py [--fonts DIR] [--out PATH]
"""
import argparse
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FONTS = Path("/usr/share/fonts/truetype/liberation2")

FACES = [
    ("sans", "LiberationSans-Regular.ttf"),
    ("sansb", "LiberationSans-Bold.ttf"),
    ("sansi", "LiberationSans-Italic.ttf"),
    ("sansbi", "LiberationSans-BoldItalic.ttf"),
    ("mono", "LiberationMono-Regular.ttf"),
]

REPERTOIRE = (
    "U+0020-007E,U+00A0-017F,U+0192,U+02C6-02C7,U+02D8-02DD,U+0374-0375,U+037A-037E,"
    "U+0384-038A,U+038C,U+038E-03A1,U+03A3-03CE,U+03D0-045F,U+2010,U+2012-2022,U+2026,"
    "U+2030,U+2032-2034,U+2039-203A,U+2044,U+20AC,U+2116,U+2122,U+2190-2194,U+2212,"
    "U+221E,U+2248,U+2260,U+2264-2265,U+25A0,U+25CB,U+25CF"
)


def subset(source: Path, target: Path):
    subprocess.run(
        [sys.executable, "-m", "fontTools.subset", str(source),
         f"--output-file={target}", f"--unicodes={REPERTOIRE}", "--no-hinting",
         "--layout-features=", "--drop-tables+=post,gasp,FFTM,kern,GPOS,GSUB,GDEF,DSIG,cvt,fpgm,prep",
         "--notdef-outline", "--recalc-bounds"],
        check=True)
    return target.read_bytes()


def container(entries):
    directory_size = 12 + sum(1 + len(name) + 12 for name, _ in entries)
    header = b"ZTPF" + struct.pack("<II", 1, len(entries))
    directory, blobs = b"", b""
    for name, raw in entries:
        packed = zlib.compress(raw, 9)
        directory += bytes([len(name)]) + name.encode("ascii")
        directory += struct.pack("<III", directory_size + len(blobs), len(packed), len(raw))
        blobs += packed
    return header + directory + blobs


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--fonts", type=Path, default=FONTS)
    parser.add_argument("--out", type=Path, default=ROOT / "resources" / "pdffonts.ztpf")
    args = parser.parse_args()
    entries = []
    with tempfile.TemporaryDirectory() as tmp:
        for key, file in FACES:
            entries.append((key, subset(args.fonts / file, Path(tmp) / file)))
    data = container(entries)
    args.out.write_bytes(data)
    for key, raw in entries:
        print(f"{key}: {len(raw)} bytes")
    print(f"{args.out}: {len(data)} bytes")


if __name__ == "__main__":
    main()
