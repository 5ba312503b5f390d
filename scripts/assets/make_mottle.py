#!/usr/bin/env python3
"""Writes the engine's placeholder image, a soft two-tone mottle, as a JPEG, and its sampler definition.

Usage: make_mottle.py OUTPUT_FOLDER
The noise is value noise from a fixed seed (the same bytes on every run); the JPEG is written with
Debian's libstb (stbi_write_jpg) through ctypes, so only the Python standard library is needed.
"""

import ctypes
import ctypes.util
import json
import os
import random
import sys

SIZE = 128      # pixels, square
CELL = 16       # pixels between noise lattice points (coarse layer)
QUALITY = 90    # JPEG quality, 1 to 100
LIGHT = (214, 196, 226)  # pale lilac
DARK = (92, 64, 120)     # deep violet


def lattice(rng, cells):
    # One random value per lattice point; the last row and column repeat the first so the image tiles.
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]
    return [row + [row[0]] for row in grid] + [grid[0] + [grid[0][0]]]


def smooth(t):
    return t * t * (3.0 - 2.0 * t)


def sample(grid, cell, x, y):
    gx, gy = x // cell, y // cell
    fx, fy = smooth((x % cell) / cell), smooth((y % cell) / cell)
    top = grid[gy][gx] * (1 - fx) + grid[gy][gx + 1] * fx
    bottom = grid[gy + 1][gx] * (1 - fx) + grid[gy + 1][gx + 1] * fx
    return top * (1 - fy) + bottom * fy


def pixels():
    rng = random.Random(20261214)
    coarse = lattice(rng, SIZE // CELL)
    fine = lattice(rng, SIZE // (CELL // 4))
    out = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            n = 0.7 * sample(coarse, CELL, x, y) + 0.3 * sample(fine, CELL // 4, x, y)
            for light, dark in zip(LIGHT, DARK):
                out.append(int(round(dark + (light - dark) * n)))
    return bytes(out)


def write_jpeg(path, data):
    name = ctypes.util.find_library("stb") or "libstb.so"
    stb = ctypes.CDLL(name)
    stb.stbi_write_jpg.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_void_p, ctypes.c_int]
    stb.stbi_write_jpg.restype = ctypes.c_int
    buffer = ctypes.create_string_buffer(data, len(data))
    if not stb.stbi_write_jpg(path.encode(), SIZE, SIZE, 3, buffer, QUALITY):
        sys.exit("stbi_write_jpg failed for " + path)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    write_jpeg(os.path.join(folder, "img_mottle.jpg"), pixels())
    # The whole image as one sampler region; the image name is relative to the definition's folder.
    definition = {"t": "img_mottle.jpg", "u": 0, "v": 0, "w": SIZE, "h": SIZE}
    with open(os.path.join(folder, "img_mottle.jpg.def"), "w") as out:
        json.dump(definition, out, indent="\t")
        out.write("\n")


if __name__ == "__main__":
    main()
