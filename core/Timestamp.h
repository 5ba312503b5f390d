#pragma once

// Time stamps for file names: local year-month-day, then the calendar seconds since 1970.

#include <ctime>
#include <string>

namespace tessary {
// For example "2015-4-19_1429430400": plain decimals, no leading zeros. Uses the current time.
std::string getTimestamp();
// The same for a given calendar time.
std::string getTimestamp(std::time_t seconds);
} // namespace tessary
