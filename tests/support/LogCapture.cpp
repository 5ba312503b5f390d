/*
 * Sends Log's output into a vector for the object's lifetime and answers queries over the captured
 * level and text pairs.
 */
#include "support/LogCapture.h"

#include <algorithm>

LogCapture::LogCapture() {
	// The sink captures this, which is why copying is deleted. The old sink is kept so the
	// destructor can put it back.
	previous = Log::setSink([this](Log::Level level, const std::string& text) { messages.emplace_back(level, text); });
}

LogCapture::~LogCapture() {
	Log::setSink(previous);
}

std::vector<std::string> LogCapture::texts(Log::Level level) const {
	std::vector<std::string> result;
	for(const auto& m : messages) {
		if(m.first == level) {
			result.push_back(m.second);
		}
	}
	return result;
}

bool LogCapture::contains(Log::Level level, const std::string& text) const {
	auto all = texts(level);
	// Matches the whole text exactly, not a substring.
	return std::find(all.begin(), all.end(), text) != all.end();
}
