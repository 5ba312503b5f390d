/*
 * Formats a calendar time as a local date followed by the raw seconds.
 */
#include "core/Timestamp.h"

#include <cstdint>

namespace tessary {

std::string getTimestamp() {
	return getTimestamp(std::time(nullptr));
}

std::string getTimestamp(std::time_t seconds) {
	std::tm local{};
	localtime_r(&seconds, &local);
	// tm_year counts from 1900 and tm_mon from 0. The seconds go through int64_t so that to_string
	// always gets one fixed type.
	return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
	       std::to_string(local.tm_mday) + "_" + std::to_string(static_cast<int64_t>(seconds));
}

} // namespace tessary
