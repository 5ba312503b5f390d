#!/usr/bin/env python3
"""Writes the game's low-poly OBJ meshes into assets/meshes/: the ship (nose toward -z, centred on its
bounding box), the trail puff (a faceted ball) and the ring (a torus around the z axis, so it faces a
camera that looks down -z).

Every face gets its own three vertices, and each vertex has the same index in the position, texture
and normal lists (f a/a/a ...): the engine's OBJ reader pairs them by position index. Texture
coordinates point at the cell of the face's material and brightness in the mesh's colour atlas."""

import math
import os
import sys

sys.dont_write_bytecode = True  # keep the repository free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import palette  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "meshes")


def sub(a, b):
	return tuple(x - y for x, y in zip(a, b))


def cross(a, b):
	return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
	return sum(x * y for x, y in zip(a, b))


class Mesh:
	def __init__(self, materials):
		self.materials = materials
		self.tris = []  # (p0, p1, p2, normal, (s, t))

	def tri(self, a, b, c, material, outward_from=None):
		"""One triangle; when outward_from is given, the winding is turned so the normal points away from it."""
		n = cross(sub(b, a), sub(c, a))
		if dot(n, n) < 1e-12:
			return
		if outward_from is not None:
			centre = tuple((a[i] + b[i] + c[i]) / 3 for i in range(3))
			if dot(n, sub(centre, outward_from)) < 0:
				b, c = c, b
				n = tuple(-x for x in n)
		n = palette.normalize(n)
		uv = palette.uv_for(self.materials, material, palette.level_for_normal(n))
		self.tris.append((a, b, c, n, uv))

	def poly(self, points, material, outward_from=None):
		for i in range(1, len(points) - 1):
			self.tri(points[0], points[i], points[i + 1], material, outward_from)

	def recentre(self):
		"""Moves the mesh so the centre of its bounding box is the origin."""
		pts = [p for t in self.tris for p in t[:3]]
		centre = tuple((min(p[i] for p in pts) + max(p[i] for p in pts)) / 2 for i in range(3))
		self.tris = [tuple(sub(p, centre) for p in t[:3]) + t[3:] for t in self.tris]

	def write(self, path, name):
		lines = ["# " + name + ", written by scripts/assets/make_meshes.py", "o " + name]
		for t in self.tris:
			for p in t[:3]:
				lines.append("v %.5f %.5f %.5f" % p)
		for t in self.tris:
			for _ in range(3):
				lines.append("vt %.5f %.5f" % t[4])
		for t in self.tris:
			for _ in range(3):
				lines.append("vn %.5f %.5f %.5f" % t[3])
		for i in range(len(self.tris)):
			a, b, c = 3 * i + 1, 3 * i + 2, 3 * i + 3
			lines.append("f %d/%d/%d %d/%d/%d %d/%d/%d" % (a, a, a, b, b, b, c, c, c))
		with open(path, "w") as f:
			f.write("\n".join(lines) + "\n")


def box(mesh, lo, hi, material, back_material=None):
	"""An axis-aligned box; its +z face (the back, toward the viewer) may take another material."""
	(x0, y0, z0), (x1, y1, z1) = lo, hi
	c = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
	faces = [
		([(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)], material),
		([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], back_material or material),
		([(x0, y0, z0), (x0, y1, z0), (x0, y1, z1), (x0, y0, z1)], material),
		([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], material),
		([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], material),
		([(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], material),
	]
	for pts, mat in faces:
		mesh.poly(pts, mat, c)


def slab(mesh, outline, y_top, y_bottom, material):
	"""A flat piece: an outline in x-z extruded between two heights (wings, fins lie along y)."""
	top = [(x, y_top, z) for x, z in outline]
	bottom = [(x, y_bottom, z) for x, z in outline]
	centre = (sum(p[0] for p in top) / len(top), (y_top + y_bottom) / 2, sum(p[2] for p in top) / len(top))
	mesh.poly(top, material, centre)
	mesh.poly(bottom, material, centre)
	for i in range(len(outline)):
		j = (i + 1) % len(outline)
		mesh.poly([top[i], top[j], bottom[j], bottom[i]], material, centre)


def ship():
	m = Mesh(palette.SHIP)

	# Fuselage: hexagonal stations from the nose (-z) to the tail (+z).
	def section(z, half_width, top, bottom):
		w = half_width
		return [(w, 0.0, z), (w * 0.6, top, z), (-w * 0.6, top, z), (-w, 0.0, z), (-w * 0.6, bottom, z), (w * 0.6, bottom, z)]

	stations = [section(-0.55, 0.20, 0.16, -0.11), section(0.10, 0.27, 0.20, -0.15), section(0.80, 0.22, 0.15, -0.10)]
	nose = (0.0, 0.0, -1.35)
	inside = (0.0, 0.02, 0.0)
	materials = ["hull", "hull", "hull", "dark", "dark", "dark"]  # by side: upper half hull, lower half dark
	first = stations[0]
	for i in range(6):
		j = (i + 1) % 6
		m.tri(nose, first[i], first[j], "stripe" if i == 1 else materials[i], inside)
	for s in range(len(stations) - 1):
		a, b = stations[s], stations[s + 1]
		for i in range(6):
			j = (i + 1) % 6
			m.poly([a[i], a[j], b[j], b[i]], materials[i], inside)
	m.poly(stations[-1], "engine", inside)  # glowing tail

	# Canopy: a small pyramid on the back of the nose.
	canopy_base = [(0.13, 0.15, -0.45), (0.16, 0.19, 0.05), (-0.16, 0.19, 0.05), (-0.13, 0.15, -0.45)]
	apex = (0.0, 0.34, -0.08)
	canopy_centre = (0.0, 0.2, -0.2)
	for i in range(4):
		m.tri(canopy_base[i], canopy_base[(i + 1) % 4], apex, "cockpit", canopy_centre)

	# Swept wings, each a thin slab with a red leading part and white tips.
	for side in (1, -1):
		wing = [(0.22 * side, -0.25), (1.25 * side, 0.40), (1.32 * side, 0.66), (0.24 * side, 0.62)]
		slab(m, wing, 0.02, -0.05, "wing")
		tip = [(1.25 * side, 0.40), (1.42 * side, 0.45), (1.46 * side, 0.70), (1.32 * side, 0.66)]
		slab(m, tip, 0.03, -0.06, "hull")

		# Engine pods under the wings, their backs glowing.
		box(m, (0.42 * side - 0.09, -0.17, -0.05), (0.42 * side + 0.09, -0.03, 0.78), "dark", "engine")

	# Tail fin, upright.
	fin = [(0.0, 0.15, 0.25), (0.0, 0.17, 0.80), (0.0, 0.58, 0.86), (0.0, 0.55, 0.62)]
	fin_centre = (0.0, 0.36, 0.6)
	for x in (0.025, -0.025):
		m.poly([(x, y, z) for _, y, z in fin], "stripe", fin_centre)
	for i in range(4):
		j = (i + 1) % 4
		a, b = fin[i], fin[j]
		m.poly([(0.025, a[1], a[2]), (0.025, b[1], b[2]), (-0.025, b[1], b[2]), (-0.025, a[1], a[2])], "stripe", fin_centre)

	m.recentre()
	return m


def sphere(radius=0.07):
	"""An icosahedron split once: 80 faces, round enough at the puffs' size."""
	m = Mesh(palette.TRAIL)
	t = (1 + math.sqrt(5)) / 2
	verts = [palette.normalize(v) for v in [
		(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t),
		(0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]]
	faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
		(10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11),
		(6, 2, 10), (8, 6, 7), (9, 8, 1)]
	origin = (0.0, 0.0, 0.0)
	for a, b, c in faces:
		pa, pb, pc = verts[a], verts[b], verts[c]
		ab = palette.normalize(tuple((x + y) / 2 for x, y in zip(pa, pb)))
		bc = palette.normalize(tuple((x + y) / 2 for x, y in zip(pb, pc)))
		ca = palette.normalize(tuple((x + y) / 2 for x, y in zip(pc, pa)))
		for tri in ((pa, ab, ca), (ab, pb, bc), (ca, bc, pc), (ab, bc, ca)):
			m.tri(*[tuple(c * radius for c in p) for p in tri], "puff", origin)
	return m


def ring(major=1.5, minor=0.18, segments=16, sides=6):
	"""A torus around the z axis, in alternating gold and orange segments."""
	m = Mesh(palette.RING)

	def point(i, j):
		a = 2 * math.pi * i / segments
		b = 2 * math.pi * j / sides
		r = major + minor * math.cos(b)
		return (r * math.cos(a), r * math.sin(a), minor * math.sin(b))

	for i in range(segments):
		a = 2 * math.pi * (i + 0.5) / segments
		tube_centre = (major * math.cos(a), major * math.sin(a), 0.0)
		material = "gold" if i % 2 == 0 else "orange"
		for j in range(sides):
			quad = [point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)]
			m.poly(quad, material, tube_centre)
	return m


def main():
	os.makedirs(OUT, exist_ok=True)
	ship().write(os.path.join(OUT, "ship.obj"), "ship")
	sphere().write(os.path.join(OUT, "sphere.obj"), "sphere")
	ring().write(os.path.join(OUT, "ring.obj"), "ring")


if __name__ == "__main__":
	main()
