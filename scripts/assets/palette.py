"""Colour atlases shared by the texture and mesh generators.

The game draws its meshes without lighting, so shading is baked: each atlas is a grid of flat cells,
one row per material and one column per brightness level, and every mesh face takes its texture
coordinates from the cell of its material at the brightness its normal gets from a fixed light.
"""

import math

CELL = 8                 # pixels per cell side
LEVELS = 8               # brightness columns
ROWS = 8                 # material rows
SIZE = CELL * LEVELS     # atlas side in pixels (square)
LIGHT = (-0.35, 0.85, 0.40)  # direction toward the light: above, a little left, from the viewer's side
AMBIENT = 0.38           # brightness of a face turned away from the light

# Material rows of each atlas: name -> (row, base colour).
SHIP = {
	"hull": (0, (226, 230, 238)),
	"stripe": (1, (214, 52, 46)),
	"wing": (2, (200, 40, 44)),
	"cockpit": (3, (40, 150, 220)),
	"engine": (4, (255, 170, 40)),
	"dark": (5, (70, 76, 92)),
}
TRAIL = {
	"puff": (0, (246, 248, 255)),
}
RING = {
	"gold": (0, (255, 204, 40)),
	"orange": (1, (250, 120, 30)),
}


def normalize(v):
	length = math.sqrt(sum(c * c for c in v)) or 1.0
	return tuple(c / length for c in v)


def level_for_normal(normal):
	"""Brightness column a face with this (outward) normal gets."""
	lambert = max(0.0, sum(a * b for a, b in zip(normalize(normal), normalize(LIGHT))))
	return min(LEVELS - 1, int(round(lambert * (LEVELS - 1))))


def brightness(level):
	return AMBIENT + (1.0 - AMBIENT) * level / (LEVELS - 1)


def cell_colour(base, level):
	b = brightness(level)
	colour = [c * b for c in base]
	if level == LEVELS - 1:  # a touch of highlight on faces that look straight at the light
		colour = [c + (255 - c) * 0.25 for c in colour]
	return tuple(colour)


def uv_for(materials, name, level):
	"""OBJ texture coordinate (s, t) of a cell centre; t grows upward, row 0 is the image's top."""
	row = materials[name][0]
	return ((level + 0.5) / LEVELS, 1.0 - (row + 0.5) / ROWS)


def atlas_pixels(materials):
	rows = []
	by_row = {row: base for row, base in materials.values()}
	for y in range(SIZE):
		row = []
		base = by_row.get(y // CELL, (255, 0, 255))
		for x in range(SIZE):
			row.append(cell_colour(base, x // CELL))
		rows.append(row)
	return rows
