#include "support/ContentEngine.h"

#include "core/Tessary.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

bool ContentEngine::install() {
	::testing::AddGlobalTestEnvironment(new ContentEngine());
	return true;
}

void ContentEngine::SetUp() {
	// Sounds are made for real but played nowhere.
	setenv("ALSOFT_DRIVERS", "null", 1);
	const char* source = std::getenv("DRIFTWING_SOURCE_DIR");
	if(source == nullptr) {
		throw std::runtime_error("DRIFTWING_SOURCE_DIR is not set");
	}
	temp = std::make_unique<TempDir>();
	// The kinds' folders exist as in the repository: the built-in files are reached through them
	// ("assets/meshes/../engine basics/...").
	for(const char* folder : {"assets/textures", "assets/audio", "assets/fonts", "assets/meshes"}) {
		fs::create_directories(folder);
	}
	fs::copy(fs::path(source) / "assets" / "engine basics", "assets/engine basics", fs::copy_options::recursive);
	tessary::initialize("Driftwing content test");
}

void ContentEngine::TearDown() {
	tessary::destruct();
	temp.reset();
}
