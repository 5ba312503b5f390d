#pragma once

// Whole-file text reading and file tests; paths are relative to the working directory.
// Failures are logged and answered with an empty text or false; nothing here throws.

#include <string>

class FileUtils {
public:
	// The whole file as text, or "" (with a logged error) when it cannot be opened.
	static std::string readFile(const std::string& path);
	// True when the file can be opened for reading.
	static bool fileExists(const std::string& path);
	// Creates an empty file when none exists; false (and a logged error) when that fails.
	static bool createFileIfNotExists(const std::string& path);
};
