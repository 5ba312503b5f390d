// Glyph textures from hand-made bitmaps: rows are taken by their pitch (padded rows, bottom-up rows), the
// upload is single-channel and tight whatever the caller's unpack alignment, and an unload keeps the pixels.

#include "ui/GlyphTexture.h"

#include "support/EngineFixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class GlyphTextureTest : public EngineFixture {
protected:
	static FT_Bitmap bitmap(unsigned int width, unsigned int rows, int pitch, unsigned char* buffer) {
		FT_Bitmap b{};
		b.width = width;
		b.rows = rows;
		b.pitch = pitch;
		b.buffer = buffer;
		b.num_grays = 256;
		b.pixel_mode = FT_PIXEL_MODE_GRAY;
		return b;
	}

	static std::vector<unsigned char> kept(const GlyphTexture& t) {
		return std::vector<unsigned char>(t.data, t.data + t.width * t.height);
	}
};

} // namespace

// A 3 x 2 picture held with 5-byte rows; 9 marks padding that must never be copied.
TEST_F(GlyphTextureTest, paddedRowsAreCopiedByPitch) {
	unsigned char padded[] = {1, 2, 3, 9, 9, 4, 5, 6, 9, 9};
	GlyphTexture texture(bitmap(3, 2, 5, padded));
	EXPECT_EQ(texture.width, 3);
	EXPECT_EQ(texture.height, 2);
	EXPECT_EQ(texture.channels, 1);
	EXPECT_EQ(texture.numBytes, 6);
	EXPECT_EQ(kept(texture), (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
	EXPECT_TRUE(texture.storeData);
	EXPECT_TRUE(texture.useMipmaps);
	EXPECT_FALSE(texture.autoRelease);
	EXPECT_EQ(texture.src, "");
}

// With a negative pitch the buffer starts with the bottom row; the texture still holds the top row first.
TEST_F(GlyphTextureTest, bottomUpRowsEndTopFirst) {
	unsigned char upward[] = {4, 5, 6, 9, 1, 2, 3, 9};
	GlyphTexture texture(bitmap(3, 2, -4, upward));
	EXPECT_EQ(kept(texture), (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
}

// Rows shorter than the width (a 1-bit bitmap is 10 pixels in 2 bytes) are read only as far as they go;
// the rest is empty. The buffer is exactly as large as the bitmap, so a read past it fails the sanitizer run.
TEST_F(GlyphTextureTest, rowsShorterThanTheWidthAreNotOverread) {
	std::vector<unsigned char> packed = {0xFF, 0xC0, 0x80, 0x40};
	GlyphTexture texture(bitmap(10, 2, 2, packed.data()));
	EXPECT_EQ(kept(texture),
		(std::vector<unsigned char>{0xFF, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x40, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Uploaded as one red byte per pixel, rows unpadded, with the default alignment given back; unload deletes
// the GL texture and keeps the pixels, so the next load uploads them again.
TEST_F(GlyphTextureTest, uploadIsSingleChannelAndReloads) {
	unsigned char pixels[] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
	GlyphTexture texture(bitmap(3, 3, 3, pixels));
	texture.load();
	ASSERT_TRUE(texture.loaded);
	GLint format = 0;
	GLint alignment = 0;
	glBindTexture(GL_TEXTURE_2D, texture.textureId);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
	glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
	EXPECT_EQ(format, GL_R8);
	EXPECT_EQ(alignment, 4);

	auto read = [&texture]() {
		std::vector<unsigned char> bytes(9);
		glBindTexture(GL_TEXTURE_2D, texture.textureId);
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, bytes.data());
		glPixelStorei(GL_PACK_ALIGNMENT, 4);
		return bytes;
	};
	EXPECT_EQ(read(), kept(texture));
	GLint levels = 0;
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levels);
	EXPECT_EQ(levels, 1); // mipmaps were built

	texture.unload();
	EXPECT_EQ(texture.textureId, 0u);
	ASSERT_NE(texture.data, nullptr);
	texture.load();
	EXPECT_EQ(read(), (std::vector<unsigned char>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
}

// Bitmap fonts and embedded strikes give 1-, 2- or 4-bit pictures whose rows hold fewer than `width`
// bytes: each pixel becomes one coverage byte from 0 to 255, nothing past the rows is read (the buffers
// are exactly pitch x rows long, so the address sanitizer catches any read beyond), and padding bits are
// ignored.
TEST_F(GlyphTextureTest, lowBitDepthPicturesWidenToFullCoverage) {
	struct Case {
		const char* name;
		unsigned char pixelMode;
		unsigned short levels;
		unsigned int width;
		unsigned int rows;
		int pitch;
		std::vector<unsigned char> buffer;
		std::vector<unsigned char> expected;
	};
	const std::vector<Case> cases = {
		// Bits 1011000011 / 0100000001, most significant first, 6 padding bits per row set in row 1.
		{"mono", FT_PIXEL_MODE_MONO, 2, 10, 2, 2, {0xB0, 0xC0, 0x40, 0x7F},
			{255, 0, 255, 255, 0, 0, 0, 0, 255, 255, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255}},
		// Same picture stored bottom row first.
		{"mono bottom-up", FT_PIXEL_MODE_MONO, 2, 10, 2, -2, {0x40, 0x7F, 0xB0, 0xC0},
			{255, 0, 255, 255, 0, 0, 0, 0, 255, 255, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255}},
		// Two bits per pixel: levels 3, 0, 1, 2 then 2.
		{"2-bit", FT_PIXEL_MODE_GRAY2, 4, 5, 1, 2, {0xC6, 0x80}, {255, 0, 85, 170, 170}},
		// Four bits per pixel: levels 15, 0, 5.
		{"4-bit", FT_PIXEL_MODE_GRAY4, 16, 3, 1, 2, {0xF0, 0x50}, {255, 0, 85}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		std::vector<unsigned char> buffer = c.buffer;
		FT_Bitmap b = bitmap(c.width, c.rows, c.pitch, buffer.data());
		b.pixel_mode = c.pixelMode;
		b.num_grays = c.levels;
		GlyphTexture texture(b);
		EXPECT_EQ(texture.width, static_cast<int>(c.width));
		EXPECT_EQ(texture.height, static_cast<int>(c.rows));
		EXPECT_EQ(kept(texture), c.expected);
	}
}

// A bitmap FreeType declined to render carries its size without pixels, and one whose pixel count no int
// holds cannot be kept: either is held as an empty picture, which uploads.
TEST_F(GlyphTextureTest, picturesWithoutPixelsOrTooLargeToCountAreEmpty) {
	unsigned char few[4] = {1, 2, 3, 4};
	struct Case {
		const char* name;
		unsigned int width;
		unsigned int rows;
		int pitch;
		unsigned char* buffer;
	};
	const Case cases[] = {
		{"not rendered", 3, 2, 3, nullptr},
		{"not rendered, past an int", 58913, 46784, 58913, nullptr},
		{"past an int", 65535, 65535, 65535, few},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		GlyphTexture texture(bitmap(c.width, c.rows, c.pitch, c.buffer));
		EXPECT_EQ(texture.width, 0);
		EXPECT_EQ(texture.height, 0);
		EXPECT_EQ(texture.numPixels, 0);
		EXPECT_EQ(texture.numBytes, 0);
		ASSERT_NE(texture.data, nullptr);
		texture.load();
		EXPECT_TRUE(texture.loaded);
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	}
}
