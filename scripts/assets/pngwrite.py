"""Minimal PNG writer (8-bit RGB or RGBA, no filtering) on the Python standard library."""

import struct
import zlib


def _chunk(kind, data):
	body = kind + data
	return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, pixels, channels=3):
	"""pixels: rows top first, each a list of (r, g, b[, a]) tuples of ints 0..255."""
	colour_type = 2 if channels == 3 else 6
	raw = bytearray()
	for row in pixels:
		raw.append(0)  # filter type 0 for every row
		for px in row:
			raw.extend(bytes(max(0, min(255, int(round(c)))) for c in px[:channels]))
	data = b"\x89PNG\r\n\x1a\n"
	data += _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
	data += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
	data += _chunk(b"IEND", b"")
	with open(path, "wb") as f:
		f.write(data)
