#pragma once

// A fresh temporary folder that becomes the working directory for the object's lifetime, so that code
// writing "data/..." relative to the working directory never touches the checkout. Removed afterwards.

#include <string>

class TempDir {
public:
	TempDir();
	~TempDir();
	TempDir(const TempDir&) = delete;
	TempDir& operator=(const TempDir&) = delete;

	const std::string& path() const { return dir; }
	// Writes a file (relative to the folder or absolute) with the given bytes, creating parent folders.
	static void writeFile(const std::string& path, const std::string& bytes);
	// The whole file as bytes ("" when missing).
	static std::string readFile(const std::string& path);

private:
	std::string dir;
	std::string previousCwd;
};
