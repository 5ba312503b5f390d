#pragma once

// One engine (window, GL context, audio on OpenAL Soft's null backend) for a whole test program of the
// game, in a temporary working folder whose "assets/" holds links to the game's real asset files. The
// DEFAULT assets made by the first scenario live until the process ends, so every test of the program
// shares the engine. Tests may add files of their own under "assets/" (meshes/ and the folder itself are
// real folders; the other asset folders are links into the checkout and must not be written to).

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class GameEngine : public ::testing::Environment {
public:
	// Adds the environment to gtest; call from a namespace-scope initialiser of the test file.
	static bool install();
	// The checkout's folder (DRIFTWING_SOURCE_DIR, set by CTest).
	static std::string sourceDir();

	void SetUp() override;
	void TearDown() override;

private:
	std::unique_ptr<TempDir> temp;
};
