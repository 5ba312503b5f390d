// Texture-sampler definition files of any content, read through the asset type registry as a scenario
// entry naming them would be: a definition that does not parse leaves the asset without a sampler; one with
// values of the wrong JSON kind is refused with the JSON library's error (which the scenario reports and
// skips); otherwise the sampler's texture is uploaded. The definition may name "tiny.png" beside it.

#include "FuzzSupport.h"

#include "content/Asset.h"
#include "content/AssetTextureSampler.h"
#include "render/Texture.h"
#include "render/TextureSampler.h"

#include <json/json.h>

#include <fstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzz::startEngine();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	// The asset reads its file from "assets/textures/" under the working directory.
	{
		std::ofstream out("assets/textures/fuzz.def", std::ios::binary | std::ios::trunc);
		out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
		if(!out) {
			fuzz::fail("cannot write assets/textures/fuzz.def (run from the fuzz working folder)");
		}
	}
	Json::Value entry(Json::objectValue);
	entry["type"] = "textureSampler";
	entry["id"] = "FUZZ";
	entry["src"] = "fuzz.def";

	Asset* asset = nullptr;
	try {
		asset = Asset::create(entry, nullptr);
	} catch(const Json::Exception&) {
		return 0;
	}
	auto* samplerAsset = dynamic_cast<AssetTextureSampler*>(asset);
	if(samplerAsset == nullptr) {
		fuzz::fail("the registry did not make a texture-sampler asset");
	}
	samplerAsset->load();
	if(samplerAsset->sampler != nullptr) {
		Texture* texture = samplerAsset->sampler->texture;
		if(texture == nullptr || !texture->loaded || texture->textureId == 0) {
			fuzz::fail("sampler texture not uploaded");
		}
	}
	samplerAsset->unload();
	delete asset;
	return 0;
}
