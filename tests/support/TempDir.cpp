/*
 * Creates a unique temporary folder, switches into it, and on destruction switches back and
 * removes it. The static file helpers resolve relative paths against the working directory, which
 * is that folder while a TempDir lives.
 */
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;

TempDir::TempDir() {
	std::string pattern = (fs::temp_directory_path() / "driftwing-test-XXXXXX").string();
	// mkdtemp fills in the XXXXXX inside the buffer, so pattern holds the real name afterwards.
	if(mkdtemp(pattern.data()) == nullptr) {
		throw std::runtime_error("mkdtemp failed");
	}
	dir = pattern;
	previousCwd = fs::current_path().string();
	fs::current_path(dir);
}

TempDir::~TempDir() {
	std::error_code ec;
	// Leaves the folder before removing it. The error code overloads keep the destructor from
	// throwing.
	fs::current_path(previousCwd, ec);
	fs::remove_all(dir, ec);
}

void TempDir::writeFile(const std::string& path, const std::string& bytes) {
	fs::path p(path);
	if(p.has_parent_path()) {
		fs::create_directories(p.parent_path());
	}
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out << bytes;
}

std::string TempDir::readFile(const std::string& path) {
	std::ifstream in(path, std::ios::binary);
	std::ostringstream s;
	s << in.rdbuf();
	return s.str();
}
