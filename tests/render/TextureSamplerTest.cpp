// Texture samplers against a real GL context: the region numbers, the count held on the texture and given
// back (deleting an auto-released texture with it), and load and unload passed to the texture every time.

#include "render/TextureSampler.h"

#include "render/Texture.h"
#include "support/EngineFixture.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// A texture holding two RGBA pixels of its own, so loading needs no file; reports its own destruction.
class HeldTexture : public Texture {
public:
	HeldTexture(bool autoRelease, bool* destroyedFlag)
		: NodeResource(autoRelease), Texture("", true, autoRelease, false), destroyed(destroyedFlag) {
		const unsigned char pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
		data = static_cast<unsigned char*>(malloc(sizeof(pixels)));
		std::memcpy(data, pixels, sizeof(pixels));
		width = 2;
		height = 1;
		channels = 4;
		numPixels = 2;
		numBytes = 8;
	}
	~HeldTexture() override { *destroyed = true; }

	bool* destroyed; // set when deleted; owned by the test
};

class TextureSamplerTest : public EngineFixture {};

} // namespace

TEST_F(TextureSamplerTest, keepsTheRegionAndIsAutoReleased) {
	bool destroyed = false;
	HeldTexture texture(false, &destroyed);
	TextureSampler sampler(&texture, 64, 32, 0.25f, 0.5f);
	EXPECT_EQ(&texture, sampler.texture);
	EXPECT_EQ(64.0f, sampler.width);
	EXPECT_EQ(32.0f, sampler.height);
	EXPECT_EQ(0.25f, sampler.u);
	EXPECT_EQ(0.5f, sampler.v);
	EXPECT_TRUE(sampler.autoRelease);
	EXPECT_EQ(0, sampler.referenceCount);
	EXPECT_FALSE(sampler.loaded);
	EXPECT_FALSE(texture.loaded); // nothing is loaded before load
}

// The sampler takes one count and gives it back; whether the texture then goes depends on its own flag and
// on the other holders' counts, never on the sampler.
TEST_F(TextureSamplerTest, takesOneCountAndGivesItBack) {
	struct Case {
		bool textureAutoRelease;
		int otherHolders;
		bool textureDeleted;
	};
	const Case cases[] = {{true, 0, true}, {true, 1, false}, {false, 0, false}};
	for(const Case& c : cases) {
		SCOPED_TRACE("auto-release " + std::to_string(c.textureAutoRelease) + ", other holders "
			+ std::to_string(c.otherHolders));
		bool destroyed = false;
		HeldTexture* texture = new HeldTexture(c.textureAutoRelease, &destroyed);
		for(int i = 0; i < c.otherHolders; ++i) {
			texture->incrementReferenceCount();
		}
		TextureSampler* sampler = new TextureSampler(texture, 256, 256, 0, 0);
		EXPECT_EQ(c.otherHolders + 1, texture->referenceCount);

		// The sampler's own last release deletes it, which releases the texture.
		sampler->incrementReferenceCount();
		EXPECT_TRUE(sampler->decrementAndDelete());
		EXPECT_EQ(c.textureDeleted, destroyed);
		if(!destroyed) {
			EXPECT_EQ(c.otherHolders, texture->referenceCount);
			delete texture;
		}
	}
}

// Load and unload reach the texture every time, whatever the sampler's own flag says; a loaded texture
// keeps its GL texture when the sampler is loaded again.
TEST_F(TextureSamplerTest, loadAndUnloadAreForwardedEveryTime) {
	bool destroyed = false;
	HeldTexture texture(false, &destroyed);
	TextureSampler sampler(&texture, 256, 256, 0, 0);

	sampler.load();
	EXPECT_TRUE(sampler.loaded);
	EXPECT_TRUE(texture.loaded);
	const GLuint first = texture.textureId;
	EXPECT_EQ(GL_TRUE, glIsTexture(first));

	sampler.load();
	EXPECT_EQ(first, texture.textureId);

	// The texture was unloaded behind the sampler's back: the sampler's next load still loads it.
	texture.unload();
	ASSERT_TRUE(sampler.loaded);
	sampler.load();
	EXPECT_TRUE(texture.loaded);
	EXPECT_EQ(GL_TRUE, glIsTexture(texture.textureId));

	sampler.unload();
	EXPECT_FALSE(sampler.loaded);
	EXPECT_FALSE(texture.loaded);
	EXPECT_EQ(0u, texture.textureId);

	// And the other way round: an unloaded sampler still unloads a texture loaded by someone else.
	texture.load();
	sampler.unload();
	EXPECT_FALSE(texture.loaded);
}

// Every operation goes through the texture, so a sampler without one is refused when it is made.
TEST_F(TextureSamplerTest, refusesANullTexture) {
	EXPECT_THROW(TextureSampler(nullptr, 256, 256, 0, 0), std::invalid_argument);
}
