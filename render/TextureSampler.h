#pragma once

// A region of a texture: the texture plus a width, height, u and v that whoever draws the region reads.
// Holds one reference count on its texture, given back when the sampler is destroyed, and loads and
// unloads the texture with itself.

#include "core/NodeResource.h"

class Texture;

class TextureSampler : public NodeResource {
public:
	Texture* texture; // the sampled texture, never null; one count held, released by the destructor
	float width;      // region width (definition default 256)
	float height;     // region height (definition default 256)
	float u;          // region u (definition default 0)
	float v;          // region v (definition default 0)

	// Takes one count on the texture; auto-released at its own last release. A null texture throws
	// std::invalid_argument, since every operation goes through it.
	TextureSampler(Texture* texture, float width, float height, float u, float v);
	// Releases the texture, which deletes itself if that was its last count and it auto-releases.
	~TextureSampler() override;
	// The count it holds belongs to exactly one sampler.
	TextureSampler(const TextureSampler&) = delete;
	TextureSampler& operator=(const TextureSampler&) = delete;

	// Loads the texture every time (a loaded texture ignores it), then sets the flag.
	void load() override;
	// Unloads the texture every time (an unloaded texture ignores it), then clears the flag.
	void unload() override;
};
