// The configuration reader over arbitrary file contents: whatever the file holds, the record comes out
// usable (a window size above 0 and a step rate of at least 1) and a file that is not JSON is reported.

#include "FuzzSupport.h"

#include "core/Config.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzz::startGlfw();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	const std::string path = fuzz::writeInput(data, size, "config.json");
	fuzz::takeLoggedErrors();
	Config::load(path);
	if(Config::resolutionX <= 0 || Config::resolutionY <= 0) {
		fuzz::fail("window size not above 0");
	}
	if(!(Config::fps >= Config::MIN_FPS) || !std::isfinite(Config::fps)) {
		fuzz::fail("step rate not a finite number of at least 1");
	}
	// An empty file never parses, so it must have been reported.
	if(size == 0 && fuzz::takeLoggedErrors() == 0) {
		fuzz::fail("an empty file was not reported");
	}
	return 0;
}
