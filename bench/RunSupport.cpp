#include "RunSupport.h"

#include "core/Game.h"
#include "core/ResourceManager.h"
#include "core/Step.h"
#include "core/Tessary.h"
#include "game/MY_Game.h"
#include "game/MY_Scene.h"
#include "game/ScenarioLoading.h"

#include <GL/glew.h>
#define GLFW_INCLUDE_NONE
#include <AL/al.h>
#include <GLFW/glfw3.h>

#include <dlfcn.h>
#ifdef BENCH_UNDER_ASAN
// The sanitizer runtime's count of bytes handed out and not freed (gcc ships no header declaring it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {

void keepDriverLoaded() {
	dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
}

Game* startGame(const std::function<void()>& phaseEnded) {
	const auto ended = [&phaseEnded]() {
		if(phaseEnded) {
			phaseEnded();
		}
	};
	tessary::initialize("Driftwing");
	ended();
	tessary::loadScenario();
	ResourceManager::load();
	ended();
	Game* game = new MY_Game();
	game->init();
	ended();
	return game;
}

MY_Scene* gameScene(Game* game) {
	auto* scene = dynamic_cast<MY_Scene*>(game->currentScene);
	if(scene == nullptr) {
		throw std::runtime_error("the current scene is not the game scene");
	}
	return scene;
}

void stopGame(Game* game) {
	delete game;
	ResourceManager::destruct();
	tessary::destruct();
}

double monotonicSeconds() {
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double timedStep(Game* game) {
	// The step length of the previous step (0 before the first, when a step is always due).
	const double length = tessary::step.targetFrameDuration > 0 ? tessary::step.targetFrameDuration : 1.0 / 60.0;
	glfwSetTime(tessary::lastStepTime + length);
	// Due now, whatever the last call left in the accumulator.
	game->accumulator = std::max(game->accumulator, length);
	const uint64_t before = tessary::step.cycles;
	const double start = monotonicSeconds();
	game->performLoopStep();
	const double seconds = monotonicSeconds() - start;
	if(tessary::step.cycles != before + 1) {
		throw std::runtime_error("the loop call ran no step");
	}
	return seconds;
}

Stats summarize(std::vector<double> samples) {
	Stats stats;
	stats.count = samples.size();
	if(samples.empty()) {
		return stats;
	}
	std::sort(samples.begin(), samples.end());
	// Nearest rank.
	auto at = [&samples](double fraction) {
		const size_t index = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
		return samples[index];
	};
	stats.median = at(0.5);
	stats.p25 = at(0.25);
	stats.p75 = at(0.75);
	stats.p10 = at(0.10);
	stats.p90 = at(0.90);
	stats.min = samples.front();
	stats.max = samples.back();
	return stats;
}

std::string describe(const Stats& s) {
	char text[256];
	std::snprintf(text, sizeof text,
		"median %.3f ms, spread (p25-p75) %.3f-%.3f ms, p10-p90 %.3f-%.3f ms, n %zu", s.median * 1e3,
		s.p25 * 1e3, s.p75 * 1e3, s.p10 * 1e3, s.p90 * 1e3, s.count);
	return text;
}

namespace {

long residentKiB() {
	std::ifstream status("/proc/self/status");
	std::string line;
	while(std::getline(status, line)) {
		if(line.rfind("VmRSS:", 0) == 0) {
			return std::stol(line.substr(6));
		}
	}
	return -1;
}

// Counts the names for which the query holds, from 1 until `gap` names in a row have failed after the last
// hit (and at least up to `floor`): names are handed out from low numbers, so this finds every live one.
template<typename Query>
int countNames(Query isLive, unsigned int floor, unsigned int gap) {
	int live = 0;
	unsigned int lastHit = 0;
	for(unsigned int name = 1; name <= std::max(floor, lastHit + gap); ++name) {
		if(isLive(name)) {
			++live;
			lastHit = name;
		}
	}
	return live;
}

} // namespace

long heapInUseKiB() {
#ifdef BENCH_UNDER_ASAN
	return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
	// uordblks: chunks in use in the heaps (all arenas); hblkhd: bytes in blocks mapped on their own.
	const struct mallinfo2 info = mallinfo2();
	return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
}

Holdings measureHoldings() {
	Holdings h;
	h.residentKiB = residentKiB();
	h.heapKiB = heapInUseKiB();
	h.textures = countNames([](unsigned int n) { return glIsTexture(n) == GL_TRUE; }, 20000, 20000);
	h.buffers = countNames([](unsigned int n) { return glIsBuffer(n) == GL_TRUE; }, 20000, 20000);
	h.programs = countNames([](unsigned int n) { return glIsProgram(n) == GL_TRUE; }, 20000, 20000);
	h.framebuffers = countNames([](unsigned int n) { return glIsFramebuffer(n) == GL_TRUE; }, 20000, 20000);
	h.alSources = countNames([](unsigned int n) { return alIsSource(n) == AL_TRUE; }, 4096, 4096);
	h.alBuffers = countNames([](unsigned int n) { return alIsBuffer(n) == AL_TRUE; }, 4096, 4096);
	return h;
}

std::string describe(const Holdings& h) {
	std::ostringstream text;
	text << "resident " << h.residentKiB / 1024.0 << " MiB, heap in use " << h.heapKiB / 1024.0
	     << " MiB; GL textures " << h.textures << ", buffers "
	     << h.buffers << ", programs " << h.programs << ", frame buffers " << h.framebuffers
	     << "; OpenAL sources " << h.alSources << ", buffers " << h.alBuffers;
	return text.str();
}

} // namespace bench
