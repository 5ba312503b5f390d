// Nine-sliced textures from generated images in a real GL context: guides found in the top row and left
// column, the nine patch rectangles they give for middle, missing and edge guides and for images 1 to 3
// pixels wide or high, patch texels read back against the source, rebuilding from kept pixels after an
// unload, and patches whose rectangles leave the image.

#include "render/Texture_NineSliced.h"

#include "render/Patch.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Edges = std::array<int, 4>; // the four cut lines of one axis: first, band start, band end, past last

// One image: every pixel has its own bytes, and no last byte is 255 except those of the guide pixels.
struct Image {
	int width;
	int height;
	int channels;
	Bytes pixels;

	unsigned char* at(int x, int y) {
		return &pixels[static_cast<size_t>((y * width + x) * channels)];
	}
};

Image makeImage(int width, int height, int channels, std::vector<int> guideColumns, std::vector<int> guideRows,
	int seed = 0) {
	Image image{width, height, channels, Bytes(static_cast<size_t>(width * height * channels))};
	for(int y = 0; y < height; ++y) {
		for(int x = 0; x < width; ++x) {
			for(int c = 0; c < channels; ++c) {
				image.at(x, y)[c] = static_cast<unsigned char>((seed + 7 * x + 31 * y + 3 * c) % 250);
			}
		}
	}
	for(int x : guideColumns) {
		image.at(x, 0)[channels - 1] = 255;
	}
	for(int y : guideRows) {
		image.at(0, y)[channels - 1] = 255;
	}
	return image;
}

void writePng(const std::string& path, const Image& image) {
	ASSERT_NE(0, stbi_write_png(path.c_str(), image.width, image.height, image.channels, image.pixels.data(),
		image.width * image.channels));
}

// The rectangle x0 <= x < x1, y0 <= y < y1 of an image, rows packed.
Bytes cut(Image image, int x0, int x1, int y0, int y1) {
	Bytes out;
	for(int y = y0; y < y1; ++y) {
		for(int x = x0; x < x1; ++x) {
			out.insert(out.end(), image.at(x, y), image.at(x, y) + image.channels);
		}
	}
	return out;
}

GLint levelParameter(GLuint id, GLenum name) {
	glBindTexture(GL_TEXTURE_2D, id);
	GLint value = -1;
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
	return value;
}

// Level 0 of a texture, read back tightly packed with `channels` bytes a texel.
Bytes readTexture(GLuint id, int channels) {
	const GLenum formats[] = {GL_RED, GL_RG, GL_RGB, GL_RGBA};
	const GLint w = levelParameter(id, GL_TEXTURE_WIDTH);
	const GLint h = levelParameter(id, GL_TEXTURE_HEIGHT);
	Bytes out(static_cast<size_t>(w * h * channels));
	if(!out.empty()) {
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glGetTexImage(GL_TEXTURE_2D, 0, formats[channels - 1], GL_UNSIGNED_BYTE, out.data());
		glPixelStorei(GL_PACK_ALIGNMENT, 4);
	}
	return out;
}

// Each patch's rectangle, size, channels and uploaded texels against the source image cut by the edges.
void expectPatches(Texture_NineSliced& texture, const Image& image, const Edges& columns, const Edges& rows) {
	for(int row = 0; row < 3; ++row) {
		for(int column = 0; column < 3; ++column) {
			SCOPED_TRACE("patch " + std::to_string(row * 3 + column));
			const Patch& patch = *texture.patches[row * 3 + column];
			const int x0 = columns[column];
			const int x1 = columns[column + 1];
			const int y0 = rows[row];
			const int y1 = rows[row + 1];
			EXPECT_EQ((std::array<int, 4>{x0, x1, y0, y1}), (std::array<int, 4>{patch.x0, patch.x1, patch.y0, patch.y1}));
			EXPECT_EQ(x1 - x0, patch.width);
			EXPECT_EQ(y1 - y0, patch.height);
			EXPECT_EQ(image.channels, patch.channels);
			EXPECT_TRUE(patch.loaded);
			EXPECT_EQ(nullptr, patch.data); // a patch keeps no pixels of its own
			EXPECT_EQ(x1 - x0, levelParameter(patch.textureId, GL_TEXTURE_WIDTH));
			EXPECT_EQ(y1 - y0, levelParameter(patch.textureId, GL_TEXTURE_HEIGHT));
			EXPECT_EQ(cut(image, x0, x1, y0, y1), readTexture(patch.textureId, image.channels));
			if(x1 > x0 && y1 > y0) {
				// Stored with exactly the source's channels (an RGB source gives RGB patches).
				EXPECT_EQ(image.channels == 4 ? 8 : 0, levelParameter(patch.textureId, GL_TEXTURE_ALPHA_SIZE));
				EXPECT_EQ(image.channels >= 3 ? 8 : 0, levelParameter(patch.textureId, GL_TEXTURE_BLUE_SIZE));
			}
		}
	}
}

class Texture_NineSlicedTest : public EngineFixture {};

} // namespace

TEST_F(Texture_NineSlicedTest, keepsItsPixelsAndMakesNinePatchesOfItsOwn) {
	Texture_NineSliced texture("frame.png", true, true);
	EXPECT_TRUE(texture.storeData);
	EXPECT_TRUE(texture.autoRelease);
	EXPECT_TRUE(texture.useMipmaps);
	EXPECT_EQ(2, texture.hStart);
	EXPECT_EQ(2, texture.vStart);
	for(Patch* patch : texture.patches) {
		ASSERT_NE(nullptr, patch);
		EXPECT_EQ(&texture, patch->source);
		EXPECT_EQ("", patch->src);
		EXPECT_FALSE(patch->storeData);
		EXPECT_FALSE(patch->autoRelease);
		EXPECT_TRUE(patch->useMipmaps);
		EXPECT_EQ((std::array<int, 4>{0, 0, 0, 0}), (std::array<int, 4>{patch->x0, patch->x1, patch->y0, patch->y1}));
		EXPECT_FALSE(patch->loaded);
	}
}

// The guides the scan finds and the rectangles they cut, for generated images of every kind of guide and
// of the sizes where a scan is skipped or the image is narrower than its corners.
TEST_F(Texture_NineSlicedTest, guidesGiveThePatchRectangles) {
	struct Case {
		const char* name;
		int width, height, channels;
		std::vector<int> guideColumns, guideRows;
		int hStart, hEnd, vStart, vEnd;
		Edges columns, rows;
	};
	const Case cases[] = {
		{"guides in the middle", 10, 8, 4, {4, 5, 6}, {3, 4}, 4, 7, 3, 5, {1, 4, 7, 10}, {1, 3, 5, 8}},
		{"no guides", 6, 5, 3, {}, {}, 2, 5, 2, 4, {1, 2, 5, 6}, {1, 2, 4, 5}},
		// The scan stops before the last column and row, so those always stay outside the band.
		{"guides touching the far edges", 8, 7, 4, {5, 6, 7}, {4, 5, 6}, 5, 7, 4, 6, {1, 5, 7, 8}, {1, 4, 6, 7}},
		// Column and row 1 are never scanned; a band starting at 2 starts at 2.
		{"guides touching the near edges", 8, 6, 2, {1, 2, 3}, {2}, 2, 4, 2, 3, {1, 2, 4, 8}, {1, 2, 3, 6}},
		{"only the first run counts", 12, 4, 1, {3, 4, 7, 8}, {}, 3, 5, 2, 3, {1, 3, 5, 12}, {1, 2, 3, 4}},
		{"three wide and high: no scan", 3, 3, 4, {2}, {2}, 2, 2, 2, 2, {1, 2, 2, 3}, {1, 2, 2, 3}},
		{"two wide", 2, 5, 3, {}, {2}, 2, 2, 2, 3, {1, 2, 2, 2}, {1, 2, 3, 5}},
		{"one wide", 1, 4, 4, {}, {2}, 2, 2, 2, 3, {1, 1, 1, 1}, {1, 2, 3, 4}},
		{"one high", 5, 1, 3, {3}, {}, 3, 4, 2, 2, {1, 3, 4, 5}, {1, 1, 1, 1}},
		{"one pixel", 1, 1, 2, {}, {}, 2, 2, 2, 2, {1, 1, 1, 1}, {1, 1, 1, 1}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const Image image = makeImage(c.width, c.height, c.channels, c.guideColumns, c.guideRows);
		writePng("frame.png", image);
		Texture_NineSliced texture("frame.png", false, false);
		texture.load();
		ASSERT_TRUE(texture.loaded);
		EXPECT_EQ(image.pixels, Bytes(texture.data, texture.data + texture.numBytes));
		EXPECT_EQ((std::array<int, 4>{c.hStart, c.hEnd, c.vStart, c.vEnd}),
			(std::array<int, 4>{texture.hStart, texture.hEnd, texture.vStart, texture.vEnd}));
		expectPatches(texture, image, c.columns, c.rows);
	}
}

// After an unload the patches are gone from GL and the pixels stay; the next load finds the guides again
// in the kept pixels (the file is not read again) and cuts the patches from them.
TEST_F(Texture_NineSlicedTest, patchesRebuildFromKeptPixelsAfterUnloadAndLoad) {
	const Image first = makeImage(10, 8, 4, {4, 5, 6}, {3, 4});
	writePng("frame.png", first);
	Texture_NineSliced texture("frame.png", false, false);
	texture.load();
	std::vector<GLuint> ids;
	for(Patch* patch : texture.patches) {
		ids.push_back(patch->textureId);
	}

	LogCapture log;
	texture.unload();
	EXPECT_FALSE(texture.loaded);
	for(size_t i = 0; i < 9; ++i) {
		EXPECT_FALSE(texture.patches[i]->loaded);
		EXPECT_EQ(GL_FALSE, glIsTexture(ids[i]));
	}
	// The patches go first, then the texture itself.
	std::vector<std::string> expected(9, "Unloading texture: ");
	expected.push_back("Unloading texture: frame.png");
	EXPECT_EQ(expected, log.infos());
	ASSERT_NE(nullptr, texture.data);

	// New pixels with other guides, put straight into the kept buffer.
	const Image second = makeImage(10, 8, 4, {2, 3}, {5, 6}, 100);
	std::copy(second.pixels.begin(), second.pixels.end(), texture.data);
	std::filesystem::remove("frame.png");
	texture.load();
	EXPECT_TRUE(log.errors().empty());
	EXPECT_EQ((std::array<int, 4>{2, 4, 5, 7}),
		(std::array<int, 4>{texture.hStart, texture.hEnd, texture.vStart, texture.vEnd}));
	expectPatches(texture, second, {1, 2, 4, 10}, {1, 5, 7, 8});
}

// Loading a loaded texture neither scans again nor remakes the patches.
TEST_F(Texture_NineSlicedTest, loadingALoadedTextureLeavesThePatches) {
	writePng("frame.png", makeImage(10, 8, 4, {4, 5, 6}, {3, 4}));
	Texture_NineSliced texture("frame.png", false, false);
	texture.load();
	const GLuint centre = texture.patches[4]->textureId;
	texture.data[(4 * 10 + 0) * 4 + 3] = 0; // a change to the guides that only a new scan would see
	texture.load();
	EXPECT_EQ(3, texture.vStart);
	EXPECT_EQ(centre, texture.patches[4]->textureId);
}

// A patch whose rectangle reaches past the image, starts before it or is inverted copies only what lies
// inside the source: never a byte outside the source's buffer.
TEST_F(Texture_NineSlicedTest, patchRectangleOutsideTheImageIsClipped) {
	struct Case {
		const char* name;
		int x0, x1, y0, y1;
		int clippedX0, clippedX1, clippedY0, clippedY1;
	};
	const Case cases[] = {
		{"inside", 1, 3, 0, 2, 1, 3, 0, 2},
		{"past the right and bottom", 2, 9, 1, 7, 2, 4, 1, 3},
		{"before the left and top", -3, 2, -1, 1, 0, 2, 0, 1},
		{"inverted", 3, 1, 2, 0, 3, 3, 2, 2},
		{"wholly outside", 6, 8, 5, 9, 4, 4, 3, 3},
	};
	const Image image = makeImage(4, 3, 3, {}, {});
	writePng("small.png", image);
	Texture_NineSliced texture("small.png", false, false);
	texture.load();
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Patch patch(&texture);
		patch.x0 = c.x0;
		patch.x1 = c.x1;
		patch.y0 = c.y0;
		patch.y1 = c.y1;
		patch.load();
		EXPECT_EQ(c.clippedX1 - c.clippedX0, patch.width);
		EXPECT_EQ(c.clippedY1 - c.clippedY0, patch.height);
		EXPECT_EQ(cut(image, c.clippedX0, c.clippedX1, c.clippedY0, c.clippedY1), readTexture(patch.textureId, 3));
	}
}

// An image that cannot be read stands in as one white pixel: every patch is empty and nothing breaks.
TEST_F(Texture_NineSlicedTest, missingImageGivesEmptyPatches) {
	LogCapture log;
	Texture_NineSliced texture("absent.png", false, false);
	texture.load();
	EXPECT_EQ(1u, log.errors().size());
	for(Patch* patch : texture.patches) {
		EXPECT_TRUE(patch->loaded);
		EXPECT_EQ(0, patch->width * patch->height);
	}
}
