#pragma once

// One of the nine pieces of a nine-sliced texture: a texture whose pixels are cut from a rectangle of its
// source's kept pixels each time it loads. It does not keep its own pixels after the upload.

#include "render/Texture.h"

class Texture_NineSliced;

class Patch : public Texture {
public:
	Texture_NineSliced* source; // the texture cut from; not owned (the source owns and deletes its patches)
	int x0 = 0;                 // first source column of the rectangle, pixels
	int x1 = 0;                 // first source column after it
	int y0 = 0;                 // first source row (row 0 is the image's top row)
	int y1 = 0;                 // first source row after it

	// Empty path, pixels not kept, not auto-released, mipmaps as the source has them.
	explicit Patch(Texture_NineSliced* source);

	// Copies the rectangle's pixels out of the source's kept pixels. The rectangle is first clipped to the
	// source image (and an inverted one taken as empty), so the copy never leaves the source's buffer; a
	// source holding no pixels gives an empty patch.
	void loadImageData() override;
};
