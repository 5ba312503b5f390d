#pragma once

// Shared pieces of the fuzz targets: the input written to a real file (the loaders read paths), the engine
// brought up once per process for targets that need a GL context or FreeType, a count of the log's errors,
// and running a piece of code in a forked child to see how it ends.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace fuzz {

// Writes the input to <scratch folder>/<name> (the same file for every input of a run) and returns its path.
std::string writeInput(const uint8_t* data, size_t size, const std::string& name);

// Starts GLFW only (no window): enough for the configuration reader, which asks for the primary monitor.
void startGlfw();

// Brings the engine up once (folders and "data/config.json" under the working directory, the window with its
// GL context, GLEW, FreeType); it stays up for the rest of the process.
void startEngine();

// Errors passed to the log since the last call (installs the counting sink on first use).
int takeLoggedErrors();

// How a forked child ended, with what it wrote to its standard error stream.
struct ChildEnd {
	bool exited = false; // ended through exit/_exit (else killed by a signal)
	int status = -1;     // exit status when exited
	int signal = 0;      // the signal when killed
	std::string stderrText;
};

// Runs body in a forked child whose standard error goes into ChildEnd::stderrText; the child ends with
// status 0 when body returns. The child inherits the GL context (the software rasteriser runs on the calling
// thread, see startEngine) and the audio device, which is paused while the child runs.
ChildEnd runInChild(const std::function<void()>& body);

// Ends the process as a crash (so the fuzzer keeps the input) after printing why.
[[noreturn]] void fail(const std::string& why);

} // namespace fuzz
