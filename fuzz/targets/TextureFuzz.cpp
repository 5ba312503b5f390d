// Image files of any content loaded as textures (plain and nine-sliced) in a real GL context: a file that
// decodes gives a texture of its size; one that does not is reported and stands in as one white pixel.
// Either way the texture uploads, and the nine-slice patches stay inside the pixels.

#include "FuzzSupport.h"

#include "render/Patch.h"
#include "render/Texture.h"
#include "render/Texture_NineSliced.h"

#include <stb/stb_image.h>

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzz::startEngine();
	return 0;
}

namespace {

// Whether a PNG chunk declares more than 16 MiB. stb_image reserves a chunk's declared length (up to 1 GiB)
// before it finds the file too short, which under the sanitizer's allocator takes seconds a run; as with a
// huge declared image, only the decoder's memory would be measured.
bool declaresAHugePngChunk(const uint8_t* data, size_t size) {
	static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
	if(size < 8 || std::memcmp(data, signature, 8) != 0) {
		return false;
	}
	for(size_t at = 8; at + 8 <= size;) {
		const uint32_t length = (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) |
		                        (uint32_t(data[at + 2]) << 8) | uint32_t(data[at + 3]);
		if(length > (1u << 24)) {
			return true;
		}
		at += 12 + size_t(length); // length, type, data, CRC
	}
	return false;
}

void checkShape(const Texture& texture) {
	if(!texture.loaded || texture.textureId == 0) {
		fuzz::fail("texture not uploaded");
	}
	if(texture.channels < 1 || texture.channels > 4 || texture.width < 1 || texture.height < 1) {
		fuzz::fail("texture without pixels");
	}
	if(texture.numPixels != texture.width * texture.height || texture.numBytes != texture.numPixels * texture.channels) {
		fuzz::fail("pixel counts disagree with the size");
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	// A few bytes can declare a huge image (truncated data reads as zeros), which then takes as much memory
	// as a real image of that size; only the decoder's size is measured here, not how it handles bad data.
	int declaredWidth = 0;
	int declaredHeight = 0;
	int declaredChannels = 0;
	if(stbi_info_from_memory(data, static_cast<int>(size), &declaredWidth, &declaredHeight, &declaredChannels) &&
	   static_cast<long long>(declaredWidth) * declaredHeight > (1 << 20)) {
		return -1; // not added to the corpus
	}
	if(declaresAHugePngChunk(data, size)) {
		return -1;
	}
	const std::string path = fuzz::writeInput(data, size, "image");

	fuzz::takeLoggedErrors();
	{
		Texture texture(path, true, false, true);
		texture.load();
		checkShape(texture);
		if(texture.data == nullptr) {
			fuzz::fail("kept pixels missing");
		}
		const bool standIn = texture.width == 1 && texture.height == 1 && texture.channels == 4 &&
		                     texture.data[0] == 255 && texture.data[1] == 255 && texture.data[2] == 255 &&
		                     texture.data[3] == 255;
		if(fuzz::takeLoggedErrors() > 0 && !standIn) {
			fuzz::fail("a reported image did not become the white stand-in");
		}
		texture.unload();
		texture.load(); // again from the kept pixels
		checkShape(texture);
	}

	Texture_NineSliced sliced(path, false, false);
	sliced.load();
	checkShape(sliced);
	for(Patch* patch : sliced.patches) {
		const bool inside = 0 <= patch->x0 && patch->x0 <= patch->x1 && patch->x1 <= sliced.width &&
		                    0 <= patch->y0 && patch->y0 <= patch->y1 && patch->y1 <= sliced.height;
		if(!inside) {
			fuzz::fail("a patch rectangle leaves the image");
		}
	}
	sliced.unload();
	return 0;
}
