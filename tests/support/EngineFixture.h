#pragma once

// Brings the real engine up (window, GL context, FreeType) inside a temporary working folder for each
// test, and down again afterwards. Needs a display (Xvfb in the test scripts).

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class Game;

class EngineFixture : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	// Writes "data/config.json" before start-up (call from a SetUp override before EngineFixture::SetUp).
	void writeConfig(const std::string& json);

	// Puts the loop's globals (step, last step time, time correction), the keyboard, the mouse and the
	// clock back to a fresh start, for tests that drive the game loop step by step.
	static void resetLoop();
	// One step of the game loop: the clock moves on by `seconds` first, so a step that long or longer is due.
	static void runLoopStep(Game& game, double seconds);

	std::unique_ptr<TempDir> temp;
};
