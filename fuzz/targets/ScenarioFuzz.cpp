// Scenario files of any content, with the fuzz working folder's assets beside them (small images, a sound,
// a font and "tiny.obj" under assets/). A mesh entry naming an OBJ file that is missing or malformed ends the
// process with status 1 and the reader's message, which is the one allowed way out, so each input is first
// read in a forked child; inputs the child read are then read, loaded and deleted here under the sanitizers.
// Whatever the file holds, the typed lookups never give null.

#include "FuzzSupport.h"

#include "content/AssetAudio.h"
#include "content/AssetFont.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/Scenario.h"

#include <cstdlib>

namespace {

void readScenario(const std::string& path) {
	Scenario* scenario = new Scenario(path);
	Scenario::current = scenario;
	scenario->load();
	if(Scenario::getTexture("SHIP") == nullptr || Scenario::getAudio("BGM") == nullptr ||
	   Scenario::getFont("FONT") == nullptr || Scenario::getMesh("RING") == nullptr) {
		fuzz::fail("a typed lookup gave null");
	}
	scenario->unload();
	Scenario::current = nullptr;
	delete scenario;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	setenv("ALSOFT_DRIVERS", "null", 1);
	fuzz::startEngine();
	// The first scenario makes the built-in DEFAULT assets (and opens the audio device); made here, before
	// any child is forked, they stay the same for every input.
	const uint8_t empty[] = "{\"assets\": []}";
	readScenario(fuzz::writeInput(empty, sizeof empty - 1, "scenario.json"));
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	const std::string path = fuzz::writeInput(data, size, "scenario.json");
	const fuzz::ChildEnd end = fuzz::runInChild([&] { readScenario(path); });
	if(!end.exited) {
		fuzz::fail("scenario reading killed by signal " + std::to_string(end.signal) + ":\n" + end.stderrText);
	}
	if(end.status == 1) {
		if(end.stderrText.size() < 2 || end.stderrText.back() != '\n') {
			fuzz::fail("exit 1 without the OBJ reader's message:\n" + end.stderrText);
		}
		return 0;
	}
	if(end.status != 0 || !end.stderrText.empty()) {
		fuzz::fail("scenario reading ended with status " + std::to_string(end.status) + ":\n" + end.stderrText);
	}
	readScenario(path);
	return 0;
}
