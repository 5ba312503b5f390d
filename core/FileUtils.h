#pragma once

// Whole-file text reading, file tests and JSON text parsing; paths are relative to the working directory.
// Failures are logged and answered with an empty text or false; nothing here throws.

#include <string>

namespace Json {
class Value;
}

class FileUtils {
public:
	// The whole file as text, or "" (with a logged error) when it cannot be opened.
	static std::string readFile(const std::string& path);
	// True when the file can be opened for reading.
	static bool fileExists(const std::string& path);
	// Creates an empty file when none exists; false (and a logged error) when that fails.
	static bool createFileIfNotExists(const std::string& path);
	// Parses JSON text with the library's default reader settings (comments allowed). False on a syntax
	// error, with the library's formatted messages in errors, and on text nested too deep for the reader,
	// with its message in errors and a null value; nothing is logged.
	static bool parseJson(const std::string& text, Json::Value* value, std::string* errors);
};
