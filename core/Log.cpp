/*
 * Routes every message to one process-wide sink, kept in a function-local static made on first
 * use.
 */
#include "core/Log.h"

#include <cstdlib>
#include <utility>

namespace {
Log::Sink& sink() {
	static Log::Sink s;
	return s;
}
} // namespace

Log::Sink Log::setSink(Sink s) {
	// The old sink is moved out before the new one moves in, and is handed back to the caller.
	Sink previous = std::move(sink());
	sink() = std::move(s);
	return previous;
}

void Log::emit(Level level, const std::string& message) {
	if(sink()) {
		sink()(level, message);
	}
}

void Log::info(const std::string& message) {
	emit(Level::Info, message);
}

void Log::warn(const std::string& message) {
	emit(Level::Warn, message);
	if(throwOnWarn) {
		std::abort();
	}
}

void Log::error(const std::string& message) {
	emit(Level::Error, message);
	if(throwOnError) {
		std::abort();
	}
}
