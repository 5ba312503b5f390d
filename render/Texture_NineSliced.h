#pragma once

// A texture whose top row and left column carry one-pixel guides marking a stretchable band on each axis;
// the rest of the image is cut along the bands into nine patches (3 x 3). It keeps its pixels, finds the
// guides at every load from the unloaded state and owns its nine patches.

#include "render/Texture.h"

class Patch;

class Texture_NineSliced : public Texture {
public:
	int hStart = 2;      // first column of the horizontal guide, pixels
	int hEnd = 2;        // first column after the horizontal guide
	int vStart = 2;      // first row of the vertical guide
	int vEnd = 2;        // first row after the vertical guide
	Patch* patches[9];   // top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right;
	                     // made by the constructor, deleted by the destructor

	// Keeps its pixels (so the patches can be cut again after a reload without the file).
	Texture_NineSliced(const std::string& src, bool autoRelease, bool useMipmaps);
	// Deletes the patches, then unloads and frees the pixels.
	~Texture_NineSliced() override;

	// Loads as a texture; when it was not loaded before, finds the guides in the kept pixels, sets the
	// patch rectangles and loads the patches.
	void load() override;
	// Unloads the patches, then itself; the pixels stay.
	void unload() override;

private:
	// Sets the four guide values from the kept pixels.
	void findGuides();
	// Sets the nine rectangles from the guides, kept inside the image.
	void placePatches();
};
