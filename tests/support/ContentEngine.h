#pragma once

// One engine (window, GL context, audio on OpenAL Soft's null backend) for a whole test program, inside a
// temporary working folder holding the kinds' asset folders and a copy of "assets/engine basics/". The
// DEFAULT assets that the first scenario makes live until the process ends, so every test of the program
// must see the same engine. Register it once per program with ContentEngine::install().

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

class ContentEngine : public ::testing::Environment {
public:
	// Adds the environment to gtest; call from a namespace-scope initialiser of the test file.
	static bool install();

	void SetUp() override;
	void TearDown() override;

private:
	std::unique_ptr<TempDir> temp;
};
