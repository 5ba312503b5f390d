#pragma once

// The engine's log: every warning and error of the engine goes through here.
// It writes nothing by design; a sink can be installed (tests do) to see each message.

#include <functional>
#include <string>

class Log {
public:
	enum class Level { Info, Warn, Error };
	using Sink = std::function<void(Level, const std::string&)>;

	// Build-time switches: when set, the first warning or error aborts the process at once.
	static constexpr bool throwOnWarn = false;
	static constexpr bool throwOnError = false;

	static void info(const std::string& message);
	static void warn(const std::string& message);
	static void error(const std::string& message);

	// Installs the sink that receives every message (an empty function removes it); returns the previous one.
	static Sink setSink(Sink sink);

private:
	static void emit(Level level, const std::string& message);
};
