#!/usr/bin/env python3
"""Writes the pictures of the two stock splash scenes as RGBA PNG files.

Usage: make_splash_pictures.py OUTPUT_FOLDER
  splash-engine.png       512 x 256: a ringed emblem over the words TESSARY ENGINE
  splash-tessaryworks.png 512 x 128: a row of tiles over the words TESSARY WORKS
Outside the drawing the pictures are transparent, so the splash's background colour shows through.
Only the Python standard library is used (zlib and struct for the PNG); the output is the same on every run.
"""

import math
import os
import struct
import sys
import zlib

# A 5 x 7 pixel font, one string per row, for the letters the pictures need.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    " ": ["00000"] * 7,
}


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def put(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = rgba

    def text(self, words, top, scale, rgba):
        # Centred across the width; one blank column between letters.
        advance = 6 * scale
        left = (self.width - (len(words) * advance - scale)) // 2
        for i, letter in enumerate(words):
            for row, bits in enumerate(GLYPHS[letter]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        for dy in range(scale):
                            for dx in range(scale):
                                self.put(left + i * advance + col * scale + dx, top + row * scale + dy, rgba)

    def png(self):
        raw = bytearray()
        for row in self.pixels:
            raw.append(0)  # filter type: none
            for rgba in row:
                raw.extend(rgba)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)  # 8 bits, RGBA
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


def engine_picture():
    c = Canvas(512, 256)
    cx, cy = 256, 92
    # Three rings, cooling from amber outside to pale blue inside, with a gap cut by a diagonal band.
    rings = [(70, 60, (240, 168, 48)), (52, 44, (120, 200, 230)), (34, 0, (200, 230, 250))]
    for y in range(c.height):
        for x in range(c.width):
            d = math.hypot(x - cx, y - cy)
            for outer, inner, colour in rings:
                if inner <= d < outer and abs((x - cx) - (y - cy)) > 6:
                    c.put(x, y, colour + (255,))
                    break
    c.text("TESSARY", 180, 5, (235, 235, 240, 255))
    c.text("ENGINE", 224, 3, (240, 168, 48, 255))
    return c


def makers_picture():
    c = Canvas(512, 128)
    # Four tiles in a row, each a shade lighter than the last.
    for i in range(4):
        shade = 90 + 40 * i
        left = 196 + i * 32
        for y in range(14, 40):
            for x in range(left, left + 26):
                c.put(x, y, (shade, 120 + 20 * i, 200, 255))
    c.text("TESSARY WORKS", 60, 5, (235, 235, 240, 255))
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    for name, picture in (("splash-engine.png", engine_picture()), ("splash-tessaryworks.png", makers_picture())):
        with open(os.path.join(out, name), "wb") as f:
            f.write(picture.png())


if __name__ == "__main__":
    main()
