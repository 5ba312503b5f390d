#!/usr/bin/env python3
"""Writes the engine's logo mesh, Vantor2_logo.obj: a chevron-shaped wing, extruded and flat shaded.

Usage: make_logo_obj.py OUTPUT_FOLDER
Every face has vertices of its own, and each vertex's position, texture coordinate and normal share one
index (f a/a/a ...), so readers that index all three alike get the right normals and coordinates.
"""

import os
import sys

# The outline in the x-y plane, counter-clockwise seen from +z: tip, right wing, notch, left wing.
OUTLINE = [(0.0, 1.0), (-1.0, -0.6), (0.0, -0.1), (1.0, -0.6)]
# The outline is concave at the notch; these triangles cover it (indices into OUTLINE, counter-clockwise).
CAP = [(0, 1, 2), (0, 2, 3)]
DEPTH = 0.3  # model units, total thickness along z


def uv(x, y):
    return ((x + 1.0) / 2.0, (y + 0.6) / 1.6)


def normal(a, b, c):
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    length = sum(k * k for k in n) ** 0.5
    return [k / length + 0.0 for k in n]  # + 0.0 turns -0.0 into 0.0


def faces():
    half = DEPTH / 2.0
    front = [(x, y, half) for x, y in OUTLINE]
    back = [(x, y, -half) for x, y in OUTLINE]
    result = []
    for a, b, c in CAP:
        result.append([front[a], front[b], front[c]])
        result.append([back[a], back[c], back[b]])
    count = len(OUTLINE)
    for i in range(count):
        j = (i + 1) % count
        # Side wall between outline points i and j, facing outwards.
        result.append([front[i], back[i], back[j]])
        result.append([front[i], back[j], front[j]])
    return result


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    lines = ["# Driftwing engine logo: an extruded chevron wing.", "o logo"]
    positions, coords, normals, triangles = [], [], [], []
    for face in faces():
        n = normal(*face)
        first = len(positions) + 1  # OBJ indices start at 1
        for x, y, z in face:
            positions.append("v %.4f %.4f %.4f" % (x, y, z))
            coords.append("vt %.4f %.4f" % uv(x, y))
            normals.append("vn %.4f %.4f %.4f" % tuple(n))
        triangles.append("f " + " ".join("%d/%d/%d" % (k, k, k) for k in range(first, first + 3)))
    lines += positions + coords + normals + triangles
    with open(os.path.join(folder, "Vantor2_logo.obj"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
