// Textures against a real GL context: decoded images of every channel count read back texel for texel,
// kept and dropped pixels across reloads, frame-buffer textures, refreshes, errors, and saved TGA files
// parsed byte by byte.

#include "render/Texture.h"

#include "render/ComponentShaderBase.h"
#include "render/FrameBufferInterface.h"
#include "render/MatrixStack.h"
#include "render/Patch.h"
#include "render/QuadMesh.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentTexture.h"
#include "render/Texture_NineSliced.h"
#include "support/DrawSupport.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A recognisable image: every byte differs from its neighbours, so a sheared or flipped upload shows.
Bytes makePixels(int w, int h, int n, int seed) {
	Bytes p(static_cast<size_t>(w * h * n));
	for(int y = 0; y < h; ++y) {
		for(int x = 0; x < w; ++x) {
			for(int c = 0; c < n; ++c) {
				p[static_cast<size_t>((y * w + x) * n + c)] = static_cast<unsigned char>(seed + 60 * y + 17 * x + 5 * c);
			}
		}
	}
	return p;
}

void writePng(const std::string& path, int w, int h, int n, const Bytes& pixels) {
	ASSERT_NE(0, stbi_write_png(path.c_str(), w, h, n, pixels.data(), w * n));
}

GLenum formatOf(int n) {
	const GLenum formats[] = {GL_RED, GL_RG, GL_RGB, GL_RGBA};
	return formats[n - 1];
}

// Level `level` of a texture as tightly packed bytes in the given format.
Bytes readTexture(GLuint id, int n, int level = 0) {
	glBindTexture(GL_TEXTURE_2D, id);
	GLint w = 0;
	GLint h = 0;
	glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
	Bytes out(static_cast<size_t>(w * h * n));
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glGetTexImage(GL_TEXTURE_2D, level, formatOf(n), GL_UNSIGNED_BYTE, out.data());
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	return out;
}

GLint levelParameter(GLuint id, int level, GLenum name) {
	glBindTexture(GL_TEXTURE_2D, id);
	GLint value = -1;
	glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
	return value;
}

Bytes heldPixels(const Texture& t) {
	return t.data == nullptr ? Bytes() : Bytes(t.data, t.data + t.numBytes);
}

// Puts a copy of `pixels` into the texture as if it had been decoded.
void holdPixels(Texture& t, int w, int h, int n, const Bytes& pixels) {
	free(t.data);
	t.data = static_cast<unsigned char*>(malloc(pixels.size()));
	std::memcpy(t.data, pixels.data(), pixels.size());
	t.width = w;
	t.height = h;
	t.channels = n;
	t.numPixels = w * h;
	t.numBytes = w * h * n;
}

class TextureTest : public EngineFixture {};

// Textures drawn on a full 8 x 8 window by the engine's own texture shader, blending off, so a drawn pixel
// is the sampled texel.
class TextureDrawTest : public EngineFixture {
protected:
	void SetUp() override {
		writeConfig(R"({"resolution":{"x":8,"y":8}})");
		EngineFixture::SetUp();
		shader = std::make_unique<ComponentShaderBase>(false);
		shader->addComponent(new ShaderComponentMVP(shader.get()));
		shader->addComponent(new ShaderComponentTexture(shader.get(), -1));
		shader->compileShader();
		shader->load();
	}
	void TearDown() override {
		shader->unload();
		shader.reset();
		EngineFixture::TearDown();
	}

	// The centre pixel of a full-window quad that carries the texture (the quad takes the caller's count).
	std::array<int, 4> drawCentre(Texture* texture) {
		QuadMesh* quad = DrawSupport::makeQuad(shader.get(), -1, -1, 1, 1, 0, {1, 1, 1, 1});
		quad->pushTexture(texture);
		RenderOptions options;
		options.shader = shader.get();
		MatrixStack stack;
		glDisable(GL_BLEND);
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		quad->render(&stack, &options);
		const std::array<int, 4> pixel = DrawSupport::readPixel(4, 4);
		delete quad;
		return pixel;
	}

	std::unique_ptr<ComponentShaderBase> shader;
};

} // namespace

// Every channel count uploads in its own format and reads back unchanged, including rows of 3, 6 and 9
// bytes that are not a multiple of GL's default alignment; the caller's unpack alignment is left as it was.
TEST_F(TextureTest, decodedImagesUploadEveryChannelCountTexelForTexel) {
	struct Case {
		int channels;
		bool mipmaps;
	};
	const Case cases[] = {{1, false}, {2, false}, {3, false}, {4, false}, {3, true}, {1, true}};
	const int w = 3;
	const int h = 2;
	for(const Case& c : cases) {
		SCOPED_TRACE("channels " + std::to_string(c.channels) + (c.mipmaps ? " with mipmaps" : ""));
		const Bytes source = makePixels(w, h, c.channels, 9);
		writePng("img.png", w, h, c.channels, source);

		glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
		Texture t("img.png", false, false, c.mipmaps);
		t.load();
		GLint alignment = 0;
		glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
		EXPECT_EQ(8, alignment);
		glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

		EXPECT_TRUE(t.loaded);
		EXPECT_NE(0u, t.textureId);
		EXPECT_EQ(nullptr, t.data); // not kept
		EXPECT_EQ(w, t.width);
		EXPECT_EQ(h, t.height);
		EXPECT_EQ(c.channels, t.channels);
		EXPECT_EQ(w * h, t.numPixels);
		EXPECT_EQ(w * h * c.channels, t.numBytes);

		EXPECT_EQ(source, readTexture(t.textureId, c.channels));
		// The storage has exactly the image's channels: R, RG, RGB or RGBA.
		EXPECT_EQ(8, levelParameter(t.textureId, 0, GL_TEXTURE_RED_SIZE));
		EXPECT_EQ(c.channels >= 2 ? 8 : 0, levelParameter(t.textureId, 0, GL_TEXTURE_GREEN_SIZE));
		EXPECT_EQ(c.channels >= 3 ? 8 : 0, levelParameter(t.textureId, 0, GL_TEXTURE_BLUE_SIZE));
		EXPECT_EQ(c.channels == 4 ? 8 : 0, levelParameter(t.textureId, 0, GL_TEXTURE_ALPHA_SIZE));
		// Level 1 of a 3 x 2 image is 1 x 1 and exists only when mipmaps were built.
		EXPECT_EQ(c.mipmaps ? 1 : 0, levelParameter(t.textureId, 1, GL_TEXTURE_WIDTH));
	}
}

// Kept pixels outlive an unload, and the next load uploads them without reading the file again.
TEST_F(TextureTest, keptPixelsSurviveUnloadAndReloadWithoutTheFile) {
	const Bytes source = makePixels(3, 3, 3, 1);
	writePng("kept.png", 3, 3, 3, source);
	Texture t("kept.png", true, false, false);
	t.load();
	EXPECT_EQ(source, heldPixels(t));

	t.unload();
	EXPECT_EQ(0u, t.textureId);
	EXPECT_FALSE(t.loaded);
	EXPECT_EQ(source, heldPixels(t));

	std::filesystem::remove("kept.png");
	LogCapture log;
	t.load();
	EXPECT_TRUE(log.errors().empty());
	EXPECT_EQ(source, readTexture(t.textureId, 3));
}

// Without kept pixels every reload decodes the file again, so a changed file shows its new pixels.
TEST_F(TextureTest, reloadAfterTheFileChangedShowsTheNewPixels) {
	writePng("changing.png", 3, 2, 4, makePixels(3, 2, 4, 0));
	Texture t("changing.png", false, false, false);
	t.load();

	const Bytes changed = makePixels(3, 2, 4, 100);
	writePng("changing.png", 3, 2, 4, changed);
	t.unload();
	t.load();
	EXPECT_EQ(nullptr, t.data);
	EXPECT_EQ(changed, readTexture(t.textureId, 4));
}

// Unloading deletes the GL texture once and says so; a second unload does nothing.
TEST_F(TextureTest, unloadDeletesTheTextureOnce) {
	writePng("u.png", 1, 1, 1, Bytes{42});
	Texture t("u.png", false, false, false);
	t.load();
	const GLuint id = t.textureId;
	ASSERT_TRUE(glIsTexture(id));

	LogCapture log;
	t.unload();
	t.unload();
	EXPECT_EQ(0u, t.textureId);
	EXPECT_FALSE(glIsTexture(id));
	EXPECT_EQ(std::vector<std::string>{"Unloading texture: u.png"}, log.infos());
}

// A load of a loaded texture only keeps the flag: no second texture, no decode.
TEST_F(TextureTest, loadingALoadedTextureKeepsItsTexture) {
	writePng("twice.png", 2, 1, 4, makePixels(2, 1, 4, 3));
	Texture t("twice.png", false, false, false);
	t.load();
	const GLuint id = t.textureId;
	std::filesystem::remove("twice.png");
	LogCapture log;
	t.load();
	EXPECT_EQ(id, t.textureId);
	EXPECT_TRUE(log.messages.empty());
}

// Channel counts outside 1 to 4 cannot be uploaded, neither first nor as a refresh.
TEST_F(TextureTest, invalidChannelCountRaisesTheErrorText) {
	for(int channels : {0, 5}) {
		SCOPED_TRACE("channels " + std::to_string(channels));
		Texture t("", true, false, false);
		holdPixels(t, 1, 1, channels, Bytes(8, 0));
		try {
			t.load();
			ADD_FAILURE() << "load did not throw";
		} catch(const std::runtime_error& e) {
			EXPECT_STREQ("Invalid number of image channels", e.what());
		}
		EXPECT_FALSE(t.loaded);
		try {
			t.refresh();
			ADD_FAILURE() << "refresh did not throw";
		} catch(const std::runtime_error& e) {
			EXPECT_STREQ("Invalid number of image channels", e.what());
		}
	}
}

// A file that is missing, not an image, or an image header declaring no rows or no columns (which the
// decoder accepts) is reported and leaves a usable 1 x 1 opaque white texture.
TEST_F(TextureTest, undecodableFileGivesALoggedNeutralTexture) {
	TempDir::writeFile("notes.png", "these are not pixels");
	TempDir::writeFile("no-rows.ppm", "P6\n55 0\n255\n");
	TempDir::writeFile("no-columns.ppm", "P6\n0 4\n255\n");
	for(const std::string file : {"notes.png", "absent.png", "no-rows.ppm", "no-columns.ppm"}) {
		SCOPED_TRACE(file);
		LogCapture log;
		Texture t(file, false, false, false);
		ASSERT_NO_THROW(t.load());
		EXPECT_TRUE(t.loaded);
		ASSERT_EQ(1u, log.errors().size());
		const std::string prefix = "Texture \"" + file + "\" could not be decoded: ";
		EXPECT_EQ(prefix, log.errors()[0].substr(0, prefix.size()));
		EXPECT_EQ(1, t.width);
		EXPECT_EQ(1, t.height);
		EXPECT_EQ(4, t.channels);
		EXPECT_EQ((Bytes{255, 255, 255, 255}), readTexture(t.textureId, 4));
	}
}

// Refresh replaces the pixels of the same texture, odd-width 3-channel rows included.
TEST_F(TextureTest, refreshReplacesThePixelsInPlace) {
	writePng("r.png", 3, 2, 3, makePixels(3, 2, 3, 0));
	Texture t("r.png", true, false, false);
	t.load();
	const GLuint id = t.textureId;

	const Bytes next = makePixels(3, 2, 3, 77);
	std::memcpy(t.data, next.data(), next.size());
	t.refresh();
	EXPECT_EQ(id, t.textureId);
	EXPECT_EQ(next, readTexture(t.textureId, 3));
}

// A texture made from a frame buffer holds its colour pixels bottom row first and uploads them as RGBA.
TEST_F(TextureTest, frameBufferTextureHoldsAndUploadsTheReadBackPixels) {
	FrameBufferInterface fb({{0, GL_RGBA, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA, 0}}, 1, 2, false);
	glBindFramebuffer(GL_FRAMEBUFFER, fb.frameBufferId);
	glViewport(0, 0, 1, 2);
	glEnable(GL_SCISSOR_TEST);
	glScissor(0, 0, 1, 1); // bottom pixel
	glClearColor(1, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	glScissor(0, 1, 1, 1); // top pixel
	glClearColor(0, 0, 1, 0);
	glClear(GL_COLOR_BUFFER_BIT);
	glDisable(GL_SCISSOR_TEST);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	const Bytes bottomFirst = {255, 0, 0, 255, 0, 0, 255, 0};

	Texture* t = new Texture(&fb);
	EXPECT_EQ("", t->src);
	EXPECT_EQ(1, t->width);
	EXPECT_EQ(2, t->height);
	EXPECT_EQ(4, t->channels);
	EXPECT_EQ(2, t->numPixels);
	EXPECT_EQ(8, t->numBytes);
	EXPECT_TRUE(t->storeData);
	EXPECT_FALSE(t->useMipmaps);
	EXPECT_EQ(0u, t->textureId); // not uploaded before load
	EXPECT_EQ(bottomFirst, heldPixels(*t));

	t->load();
	EXPECT_EQ(bottomFirst, readTexture(t->textureId, 4));
	EXPECT_EQ(bottomFirst, heldPixels(*t));
	EXPECT_EQ(0, levelParameter(t->textureId, 1, GL_TEXTURE_WIDTH));

	// Auto-released: the first release of an uncounted texture deletes it.
	EXPECT_TRUE(t->decrementAndDelete());
}

// Saved files are uncompressed TGA: the header bytes for the channel count, then the pixels in held
// order (first row first), colour bytes as blue, green, red, alpha.
TEST_F(TextureTest, savedTgaHasUncompressedHeaderAndPixelsInHeldOrder) {
	const int w = 3;
	const int h = 2;
	for(int n = 1; n <= 4; ++n) {
		SCOPED_TRACE("channels " + std::to_string(n));
		const Bytes source = makePixels(w, h, n, 20);
		writePng("s.png", w, h, n, source);
		Texture t("s.png", true, false, false);
		t.load();

		LogCapture log;
		const std::string name = "saved" + std::to_string(n) + ".tga";
		t.saveImageData(name);
		EXPECT_EQ(std::vector<std::string>{"Texture \"data/images/" + name + "\" saved"}, log.infos());
		EXPECT_TRUE(log.errors().empty());

		const std::string file = TempDir::readFile("data/images/" + name);
		ASSERT_EQ(static_cast<size_t>(18 + w * h * n), file.size());
		const Bytes header(file.begin(), file.begin() + 18);
		const unsigned char type = n >= 3 ? 2 : 3;                // true colour or grey, never RLE (+8)
		const unsigned char descriptor = (n == 2 || n == 4) ? 8 : 0; // alpha bits; origin bit clear
		const Bytes expectedHeader = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, w, 0, h, 0,
			static_cast<unsigned char>(8 * n), descriptor};
		EXPECT_EQ(expectedHeader, header);

		Bytes expectedPixels;
		for(int p = 0; p < w * h; ++p) {
			const unsigned char* px = &source[static_cast<size_t>(p * n)];
			switch(n) {
			case 1: expectedPixels.insert(expectedPixels.end(), {px[0]}); break;
			case 2: expectedPixels.insert(expectedPixels.end(), {px[0], px[1]}); break;
			case 3: expectedPixels.insert(expectedPixels.end(), {px[2], px[1], px[0]}); break;
			case 4: expectedPixels.insert(expectedPixels.end(), {px[2], px[1], px[0], px[3]}); break;
			}
		}
		EXPECT_EQ(expectedPixels, Bytes(file.begin() + 18, file.end()));
	}
}

// No kept pixels, or a path that cannot be created: an error, no file, and the texture unchanged.
TEST_F(TextureTest, saveWithoutPixelsOrWritablePathIsReportedNotSaved) {
	writePng("p.png", 2, 2, 3, makePixels(2, 2, 3, 5));
	Texture dropped("p.png", false, false, false);
	dropped.load();
	Texture kept("p.png", true, false, false);
	kept.load();
	const Bytes keptBefore = heldPixels(kept);

	LogCapture log;
	dropped.saveImageData("none.tga");
	kept.saveImageData("no such folder/k.tga");
	EXPECT_EQ((std::vector<std::string>{"Texture \"data/images/none.tga\" not saved",
		"Texture \"data/images/no such folder/k.tga\" not saved"}), log.errors());
	EXPECT_FALSE(std::filesystem::exists("data/images/none.tga"));
	EXPECT_EQ(keptBefore, heldPixels(kept));
	EXPECT_TRUE(log.infos().empty());
}

// A grey image draws grey and opaque, a grey image with alpha draws grey with that alpha, as colour images
// draw their colours and alpha.
TEST_F(TextureDrawTest, everyChannelCountDrawsItsGreyOrColourWithItsAlpha) {
	struct Case {
		std::vector<unsigned char> texel;
		std::array<int, 4> drawn;
	};
	const Case cases[] = {
		{{100}, {100, 100, 100, 255}},
		{{100, 102}, {100, 100, 100, 102}},
		{{10, 20, 30}, {10, 20, 30, 255}},
		{{10, 20, 30, 40}, {10, 20, 30, 40}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE("channels " + std::to_string(c.texel.size()));
		EXPECT_EQ(c.drawn, drawCentre(DrawSupport::makeTexture("texel.png", c.texel)));
	}
}

// The patches of a nine-sliced grey-with-alpha image draw the same way (no guides here: the centre patch
// is the one pixel at column 2, row 2).
TEST_F(TextureDrawTest, nineSlicePatchesOfAGreyImageDrawGreyWithItsAlpha) {
	Bytes pixels;
	for(int i = 0; i < 4 * 4; ++i) {
		pixels.insert(pixels.end(), {100, 102});
	}
	writePng("grey9.png", 4, 4, 2, pixels);
	Texture_NineSliced sliced("grey9.png", false, true);
	sliced.load();
	ASSERT_EQ(1, sliced.patches[4]->width);
	EXPECT_EQ((std::array<int, 4>{100, 100, 100, 102}), drawCentre(sliced.patches[4]));
}
