/*
 * A gtest environment that starts one engine for the whole test program inside a temporary working
 * folder. The folder's assets are symbolic links into the source tree: each top-level entry is
 * linked whole, except meshes, which is a real folder holding one link per file. Sound goes to
 * OpenAL Soft's null backend.
 */
#include "support/GameEngine.h"

#include "core/Tessary.h"
#include "support/InputState.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

bool GameEngine::install() {
	::testing::AddGlobalTestEnvironment(new GameEngine());
	return true;
}

std::string GameEngine::sourceDir() {
	const char* dir = std::getenv("DRIFTWING_SOURCE_DIR");
	if(dir == nullptr) {
		// This throws at environment set-up when the variable is missing.
		throw std::runtime_error("DRIFTWING_SOURCE_DIR is not set (run the tests through CTest)");
	}
	return dir;
}

void GameEngine::SetUp() {
	// This is set before the engine starts, so it is in place when OpenAL Soft is first used.
	setenv("ALSOFT_DRIVERS", "null", 1);
	fs::path source = fs::path(sourceDir()) / "assets";
	temp = std::make_unique<TempDir>();
	fs::create_directories("assets/meshes");
	for(const fs::directory_entry& entry : fs::directory_iterator(source)) {
		std::string name = entry.path().filename().string();
		if(name != "meshes") {
			fs::create_symlink(entry.path(), fs::path("assets") / name);
		}
	}
	for(const fs::directory_entry& entry : fs::directory_iterator(source / "meshes")) {
		fs::create_symlink(entry.path(), fs::path("assets/meshes") / entry.path().filename());
	}
	tessary::initialize("Driftwing test");
	ignoreFocusChanges();
}

void GameEngine::TearDown() {
	tessary::destruct();
	temp.reset();
}
