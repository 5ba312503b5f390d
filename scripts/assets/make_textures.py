#!/usr/bin/env python3
"""Writes the game's textures into assets/textures/: the tileable cloud layer and the colour atlases
of the ship, the trail puffs and the rings. Deterministic: the same files on every run."""

import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the repository free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import palette  # noqa: E402
from pngwrite import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "textures")


def periodic_value_noise(size, period, rng):
	"""Smoothly interpolated lattice noise that wraps every `size` pixels (period cells per side)."""
	lattice = [[rng.random() for _ in range(period)] for _ in range(period)]
	cell = size / period
	out = [[0.0] * size for _ in range(size)]
	for y in range(size):
		fy = y / cell
		y0 = int(fy)
		ty = fy - y0
		ty = ty * ty * (3 - 2 * ty)
		for x in range(size):
			fx = x / cell
			x0 = int(fx)
			tx = fx - x0
			tx = tx * tx * (3 - 2 * tx)
			a = lattice[y0 % period][x0 % period]
			b = lattice[y0 % period][(x0 + 1) % period]
			c = lattice[(y0 + 1) % period][x0 % period]
			d = lattice[(y0 + 1) % period][(x0 + 1) % period]
			top = a + (b - a) * tx
			bottom = c + (d - c) * tx
			out[y][x] = top + (bottom - top) * ty
	return out


def clouds(size=128):
	rng = random.Random(7)
	field = [[0.0] * size for _ in range(size)]
	amplitude, total = 1.0, 0.0
	for period in (4, 8, 16, 32):
		layer = periodic_value_noise(size, period, rng)
		for y in range(size):
			for x in range(size):
				field[y][x] += layer[y][x] * amplitude
		total += amplitude
		amplitude *= 0.45
	# Clouds cover about 60 % of the layer whatever the lattice drew: the cover starts at the 40th percentile.
	values = sorted(v for r in field for v in r)
	start = values[int(len(values) * 0.40)]

	deep = (96, 146, 214)     # gaps between the clouds: hazy sky far below
	shadow = (150, 176, 214)  # cloud flanks turned away from the sun
	light = (250, 251, 255)   # sunlit cloud tops
	pixels = []
	for y in range(size):
		row = []
		for x in range(size):
			n = field[y][x]
			cover = min(1.0, max(0.0, (n - start) / 0.08))
			cover = cover * cover * (3 - 2 * cover)
			# Slope toward the light (up-left in the image) brightens; away darkens. Wraps like the noise.
			slope = n - field[(y - 2) % size][(x - 2) % size]
			lit = min(1.0, max(0.0, 0.65 - slope * 12.0))
			top = tuple(s + (l - s) * lit for s, l in zip(shadow, light))
			row.append(tuple(d + (t - d) * cover for d, t in zip(deep, top)))
		pixels.append(row)
	return pixels


def main():
	os.makedirs(OUT, exist_ok=True)
	write_png(os.path.join(OUT, "clouds.png"), 128, 128, clouds())
	for name, materials in (("ship.png", palette.SHIP), ("trail.png", palette.TRAIL), ("ring.png", palette.RING)):
		write_png(os.path.join(OUT, name), palette.SIZE, palette.SIZE, palette.atlas_pixels(materials))


if __name__ == "__main__":
	main()
