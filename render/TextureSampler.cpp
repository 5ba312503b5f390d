/*
 * Forwards load and unload to the shared texture and brackets its own life with one increment and
 * one release of the texture's count.
 */
#include "render/TextureSampler.h"

#include "render/Texture.h"

#include <stdexcept>

namespace {

Texture* requireTexture(Texture* texture) {
	if(texture == nullptr) {
		throw std::invalid_argument("TextureSampler needs a texture");
	}
	return texture;
}

} // namespace

TextureSampler::TextureSampler(Texture* sampled, float regionWidth, float regionHeight, float regionU,
	float regionV)
	: NodeResource(true), texture(requireTexture(sampled)), width(regionWidth), height(regionHeight),
	  u(regionU), v(regionV) {
	// Reached only after the null check has passed, so a throw takes no count.
	texture->incrementReferenceCount();
}

TextureSampler::~TextureSampler() {
	texture->decrementAndDelete();
	texture = nullptr;
}

void TextureSampler::load() {
	texture->load();
	NodeResource::load();
}

void TextureSampler::unload() {
	texture->unload();
	NodeResource::unload();
}
