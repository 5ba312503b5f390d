#pragma once

// The process-wide configuration read from "data/config.json" at start-up: window size, full-screen flag
// and step rate. All zero until Config::load; fixed from then on.

#include <string>

class Config {
public:
	static bool fullscreen; // full screen on the primary monitor, else windowed
	static int resolutionX; // window width, pixels
	static int resolutionY; // window height, pixels
	static double fps;      // steps per second

	static constexpr double DEFAULT_FPS = 60.0;
	static constexpr double MIN_FPS = 1.0; // the slowest step rate taken from the file

	// Fills the record from the file, writing it with defaults first when it does not exist; a file that
	// exists but cannot be read is reported and left alone, and the defaults are used. Needs GLFW
	// started: the default size is 0.9 of the primary monitor's video mode.
	static void load(const std::string& path);
	// Writes the record to the file (tab-indented JSON, keys in order); used only for a missing file.
	static void save(const std::string& path);
};
