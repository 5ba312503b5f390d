#pragma once

// Installs a log sink for its lifetime and keeps every message, so tests can assert the exact texts.

#include "core/Log.h"

#include <string>
#include <utility>
#include <vector>

class LogCapture {
public:
	std::vector<std::pair<Log::Level, std::string>> messages;

	LogCapture();
	~LogCapture();
	LogCapture(const LogCapture&) = delete;
	LogCapture& operator=(const LogCapture&) = delete;

	// The texts of one level, in order.
	std::vector<std::string> texts(Log::Level level) const;
	std::vector<std::string> errors() const { return texts(Log::Level::Error); }
	std::vector<std::string> warnings() const { return texts(Log::Level::Warn); }
	std::vector<std::string> infos() const { return texts(Log::Level::Info); }
	bool contains(Log::Level level, const std::string& text) const;

private:
	Log::Sink previous;
};
