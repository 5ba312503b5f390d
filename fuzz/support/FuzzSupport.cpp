#include "FuzzSupport.h"

#include "core/Log.h"
#include "core/Tessary.h"

#define GLFW_INCLUDE_NONE
#include <AL/alc.h>
#include <AL/alext.h>
#include <GLFW/glfw3.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

// Sanitizer reports end the process with status 86, so a forked child's report is never mistaken for the
// OBJ reader's own exit with status 1.
extern "C" const char* __asan_default_options() {
	return "exitcode=86";
}
extern "C" const char* __ubsan_default_options() {
	return "exitcode=86:print_stacktrace=1";
}

namespace fuzz {

namespace {

const std::string& scratchFolder() {
	static const std::string folder = [] {
		char pattern[] = "/tmp/driftwing-fuzz-XXXXXX";
		const char* made = mkdtemp(pattern);
		if(made == nullptr) {
			fail("cannot make a scratch folder");
		}
		return std::string(made);
	}();
	return folder;
}

// Mesa's software driver is unloaded at exit and leaves its own allocations unreachable, which the leak
// checker would report as ours. Keeping it loaded for the whole process avoids that.
void keepDriverLoaded() {
	dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
}

int loggedErrors = 0;

} // namespace

void fail(const std::string& why) {
	std::cerr << "fuzz target: " << why << std::endl;
	std::abort();
}

std::string writeInput(const uint8_t* data, size_t size, const std::string& name) {
	const std::string path = scratchFolder() + "/" + name;
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
	out.close();
	if(!out) {
		fail("cannot write " + path);
	}
	return path;
}

void startGlfw() {
	static const bool started = [] {
		keepDriverLoaded();
		return glfwInit() == GLFW_TRUE;
	}();
	if(!started) {
		fail("GLFW did not start (is DISPLAY set?)");
	}
}

void startEngine() {
	static const bool started = [] {
		// The software rasteriser draws on this thread instead of a pool of workers: a forked child then has
		// a GL driver that works (a fork copies only the calling thread), and the leak checker has fewer
		// threads to stop. The shader-cache writer is one more thread, so the cache is off too.
		setenv("LP_NUM_THREADS", "0", 0);
		setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
		keepDriverLoaded();
		tessary::initialize("Driftwing fuzz");
		return true;
	}();
	(void)started;
}

int takeLoggedErrors() {
	static const bool installed = [] {
		Log::setSink([](Log::Level level, const std::string&) {
			if(level == Log::Level::Error) {
				++loggedErrors;
			}
		});
		return true;
	}();
	(void)installed;
	const int count = loggedErrors;
	loggedErrors = 0;
	return count;
}

namespace {

// The audio device's mixer runs on a thread of its own, which a fork does not copy: a lock it held at that
// moment would never be released in the child. Pausing the device stops that thread until resumed.
ALCdevice* pauseAudio() {
	ALCcontext* context = alcGetCurrentContext();
	ALCdevice* device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
	if(device == nullptr) {
		return nullptr;
	}
	auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
	if(pause == nullptr) {
		fail("the audio device cannot be paused for a fork");
	}
	pause(device);
	return device;
}

void resumeAudio(ALCdevice* device) {
	if(device != nullptr) {
		reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"))(device);
	}
}

} // namespace

ChildEnd runInChild(const std::function<void()>& body) {
	ALCdevice* pausedAudio = pauseAudio();
	int pipeEnds[2];
	if(pipe(pipeEnds) != 0) {
		fail("pipe failed");
	}
	std::fflush(nullptr);
	const pid_t pid = fork();
	if(pid < 0) {
		fail("fork failed");
	}
	if(pid == 0) {
		close(pipeEnds[0]);
		dup2(pipeEnds[1], STDERR_FILENO);
		close(pipeEnds[1]);
		// Registered last, so it runs before the fuzzer's own exit handler (which would report any exit
		// during an input as a crash) and before the leak check: the child's exit status is the result.
		on_exit([](int status, void*) {
			std::cerr.flush();
			_exit(status);
		}, nullptr);
		body();
		std::cerr.flush();
		_exit(0);
	}
	close(pipeEnds[1]);
	ChildEnd end;
	char buffer[4096];
	// Read to the end: the fuzzer's periodic timer signal can interrupt a read, and closing the pipe early
	// would kill a child still writing with SIGPIPE.
	for(;;) {
		const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
		if(got > 0) {
			end.stderrText.append(buffer, static_cast<size_t>(got));
		} else if(got == 0 || errno != EINTR) {
			break;
		}
	}
	close(pipeEnds[0]);
	int status = 0;
	while(waitpid(pid, &status, 0) < 0) {
		if(errno != EINTR) {
			fail("waitpid failed");
		}
	}
	resumeAudio(pausedAudio);
	end.exited = WIFEXITED(status);
	end.status = end.exited ? WEXITSTATUS(status) : -1;
	end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
	return end;
}

} // namespace fuzz
