// Benchmark of the real game: the game scene with the real scenario in the default window, step by step,
// beside a bare frame (clear, the full-window render-surface stretch, swap) on the same window; the step
// with 0, 10 and 100 live rings and puffs; and start-up from process start to the first swapped frame
// (median of several runs of this program in start-up mode), in phases; and one step timed in parts (update, draw
// waited for, swap). Prints figures; asserts no timing.
//   driftwing-bench [--steps N] [--startup-runs K]       (run from a folder holding "assets/")
//   driftwing-bench --startup-once                        (internal: one start-up, prints its phase times)

#include "RunSupport.h"

#include "core/Game.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "core/Step.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "game/MY_Scene.h"
#include "render/RenderSurface.h"
#include "render/StandardFrameBuffer.h"
#include "core/Tessary.h"

#include <GL/glew.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Seconds spent compiling shader stages and linking programs, counted through GLEW's entry points, which
// startupOnce wraps once the context exists.
double shaderSeconds = 0;
PFNGLCOMPILESHADERPROC compileShader = nullptr;
PFNGLLINKPROGRAMPROC linkProgram = nullptr;

void GLAPIENTRY timedCompileShader(GLuint shader) {
	const double start = bench::monotonicSeconds();
	compileShader(shader);
	shaderSeconds += bench::monotonicSeconds() - start;
}

void GLAPIENTRY timedLinkProgram(GLuint program) {
	const double start = bench::monotonicSeconds();
	linkProgram(program);
	shaderSeconds += bench::monotonicSeconds() - start;
}

// The phases of one start-up, in the order they run. Compiling and linking shaders is taken out of the
// phases it happens in and counted on its own.
const char* const phaseNames[] = {"process start to main", "window and context", "scenario and assets",
	"game and scene built", "shaders (compile and link)", "first frame"};
constexpr size_t PHASES = sizeof phaseNames / sizeof phaseNames[0];
struct Startup {
	double total = 0;           // seconds from just before the process was made to its first swapped frame
	double phases[PHASES] = {}; // seconds, adding up to the total
};

// One start-up as the program does it, ending with the first loop step (update, draw, swap); prints the
// monotonic times at which main began, the window was up, the assets were loaded, the game was built and the
// first frame was swapped, then the shader seconds within the last three of those phases, and shuts down.
int startupOnce(double mainStarted) {
	double marks[5] = {mainStarted}; // main, window up, assets loaded, game built, frame swapped
	double shaderMarks[4] = {0};                   // shaderSeconds at the same moments from the window on
	size_t phase = 0;
	Game* game = bench::startGame([&]() {
		if(phase == 0) {
			compileShader = glCompileShader;
			linkProgram = glLinkProgram;
			__glewCompileShader = timedCompileShader;
			__glewLinkProgram = timedLinkProgram;
		}
		++phase;
		marks[phase] = bench::monotonicSeconds();
		shaderMarks[phase - 1] = shaderSeconds;
	});
	game->performLoopStep(); // the first call always runs a step
	marks[4] = bench::monotonicSeconds();
	shaderMarks[3] = shaderSeconds;
	std::printf("%.9f %.9f %.9f %.9f %.9f %.9f %.9f %.9f\n", marks[0], marks[1], marks[2], marks[3], marks[4],
		shaderMarks[1] - shaderMarks[0], shaderMarks[2] - shaderMarks[1], shaderMarks[3] - shaderMarks[2]);
	std::fflush(stdout);
	bench::stopGame(game);
	return 0;
}

// Runs this program in start-up mode and returns its start-up, from just before the process was made to its
// first swapped frame, in phases.
Startup measureStartup() {
	int out[2];
	if(pipe(out) != 0) {
		throw std::runtime_error("pipe failed");
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
	posix_spawn_file_actions_addclose(&actions, out[0]);
	char self[] = "/proc/self/exe";
	char mode[] = "--startup-once";
	char* argv[] = {self, mode, nullptr};
	pid_t pid = 0;
	const double start = bench::monotonicSeconds();
	if(posix_spawn(&pid, self, &actions, nullptr, argv, environ) != 0) {
		throw std::runtime_error("cannot start the start-up run");
	}
	posix_spawn_file_actions_destroy(&actions);
	close(out[1]);
	std::string text;
	char buffer[256];
	ssize_t got;
	while((got = read(out[0], buffer, sizeof buffer)) > 0) {
		text.append(buffer, static_cast<size_t>(got));
	}
	close(out[0]);
	int status = 0;
	waitpid(pid, &status, 0);
	double t[8] = {};
	if(!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
		std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf", &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6],
			&t[7]) != 8) {
		throw std::runtime_error("the start-up run failed");
	}
	Startup startup;
	startup.total = t[4] - start;
	const double phases[PHASES] = {t[0] - start, t[1] - t[0], t[2] - t[1] - t[5], t[3] - t[2] - t[6], t[5] + t[6] + t[7],
		t[4] - t[3] - t[7]};
	std::copy(phases, phases + PHASES, startup.phases);
	return startup;
}

// A bare frame on the game's window: clear, the scene's render surface stretching its frame buffer's
// texture over the whole window, swap.
double bareFrame(MY_Scene* scene) {
	int width = 0;
	int height = 0;
	glfwGetWindowSize(tessary::window, &width, &height);
	const double start = bench::monotonicSeconds();
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glViewport(0, 0, width, height);
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	scene->renderSurface->render(scene->frameBuffer->channels[0].id);
	glfwSwapBuffers(tessary::window);
	return bench::monotonicSeconds() - start;
}

// Keeps the scene's rings and puffs at exactly `count` each when a step starts (spawned outside the timed
// call, through the scene's own spawn functions), with its own timers held off.
void topUp(MY_Scene* scene, size_t count, MeshInterface* ringMesh, MeshInterface* puffMesh) {
	while(scene->rings.size() < count) {
		scene->spawnRing(nullptr, ringMesh);
	}
	while(scene->puffs.size() < count) {
		scene->spawnPuff(nullptr, puffMesh);
	}
}

// Where the time of one step goes: the same sequence as a loop step, timed in three parts, with the draw
// waited for to completion (the software rasteriser otherwise finishes it inside the swap).
struct StepParts {
	double update = 0; // seconds: clock, input poll, game update (physics, play, tree, HUD)
	double draw = 0;   // seconds: draw calls and their rasterisation
	double swap = 0;   // seconds: buffer swap
};
StepParts partedStep(Game* game) {
	const double length = tessary::step.targetFrameDuration > 0 ? tessary::step.targetFrameDuration : 1.0 / 60.0;
	glfwSetTime(tessary::lastStepTime + length);
	StepParts parts;
	double mark = bench::monotonicSeconds();
	tessary::updateStep();
	glfwPollEvents();
	static_cast<NodeUpdatable*>(game)->update(&tessary::step);
	double now = bench::monotonicSeconds();
	parts.update = now - mark;
	mark = now;
	game->draw();
	glFinish();
	now = bench::monotonicSeconds();
	parts.draw = now - mark;
	mark = now;
	glfwSwapBuffers(tessary::window);
	parts.swap = bench::monotonicSeconds() - mark;
	game->keyboard->update();
	game->mouse->update();
	return parts;
}

} // namespace

int main(int argc, char** argv) {
	const double mainStarted = bench::monotonicSeconds();
	bench::keepDriverLoaded();
	std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure shows as it is measured, also into a file
	int steps = 600;
	int startupRuns = 5;
	for(int i = 1; i < argc; ++i) {
		const std::string arg = argv[i];
		if(arg == "--startup-once") {
			return startupOnce(mainStarted);
		} else if(arg == "--steps" && i + 1 < argc) {
			steps = std::atoi(argv[++i]);
		} else if(arg == "--startup-runs" && i + 1 < argc) {
			startupRuns = std::atoi(argv[++i]);
		} else {
			std::cerr << "usage: driftwing-bench [--steps N] [--startup-runs K]\n";
			return 2;
		}
	}

	// Start-up first, before this process holds a window of its own.
	std::vector<double> startups;
	std::vector<double> phaseSamples[PHASES];
	for(int i = 0; i < startupRuns; ++i) {
		const Startup startup = measureStartup();
		startups.push_back(startup.total);
		for(size_t p = 0; p < PHASES; ++p) {
			phaseSamples[p].push_back(startup.phases[p]);
		}
	}

	Game* game = bench::startGame();
	MY_Scene* scene = bench::gameScene(game);
	int width = 0;
	int height = 0;
	glfwGetWindowSize(tessary::window, &width, &height);
	std::printf("window %d x %d, %d steps per figure\n", width, height, steps);

	// Warm-up: caches, the first rings on their way, the frame buffer at its size.
	for(int i = 0; i < 120; ++i) {
		bench::timedStep(game);
	}

	// Play as it comes (the scene's own timers spawn rings and puffs), then the bare frame.
	std::vector<double> play;
	size_t liveRings = 0;
	size_t livePuffs = 0;
	for(int i = 0; i < steps; ++i) {
		play.push_back(bench::timedStep(game));
		liveRings += scene->rings.size();
		livePuffs += scene->puffs.size();
	}
	std::vector<double> bare;
	for(int i = 0; i < steps; ++i) {
		bare.push_back(bareFrame(scene));
	}
	std::vector<double> updates;
	std::vector<double> draws;
	std::vector<double> swaps;
	for(int i = 0; i < steps; ++i) {
		const StepParts parts = partedStep(game);
		updates.push_back(parts.update);
		draws.push_back(parts.draw);
		swaps.push_back(parts.swap);
	}
	// The draw with one layer hidden at a time: the HUD (score label over the whole window), then the 3D
	// tree (clouds, ship, rings, puffs into the low-resolution frame); the difference is that layer's cost.
	auto drawWithout = [&](bool& visible) {
		visible = false;
		std::vector<double> samples;
		for(int i = 0; i < steps; ++i) {
			samples.push_back(partedStep(game).draw);
		}
		visible = true;
		return bench::summarize(samples).median;
	};
	const double drawWithoutHud = drawWithout(scene->uiLayer.visible);
	const double drawWithoutTree = drawWithout(scene->childTransform->visible);

	// Fixed numbers of rings and puffs: the timers are held off and the last ones leave on their own.
	const double trailSeconds = scene->trailTimer->targetSeconds;
	const double ringSeconds = scene->ringTimer->targetSeconds;
	scene->trailTimer->targetSeconds = 1e12;
	scene->ringTimer->targetSeconds = 1e12;
	for(int i = 0; i < 2000 && (!scene->rings.empty() || !scene->puffs.empty()); ++i) {
		bench::timedStep(game);
	}
	MeshInterface* ringMesh = MY_Scene::firstMesh("RING");
	MeshInterface* puffMesh = MY_Scene::firstMesh("SPHERE");
	const size_t counts[] = {0, 10, 100};
	std::vector<bench::Stats> byCount;
	std::vector<StepParts> partsByCount;
	for(size_t count : counts) {
		std::vector<double> samples;
		for(int i = 0; i < steps; ++i) {
			topUp(scene, count, ringMesh, puffMesh);
			samples.push_back(bench::timedStep(game));
		}
		byCount.push_back(bench::summarize(samples));
		std::vector<double> updateSamples;
		std::vector<double> drawSamples;
		std::vector<double> swapSamples;
		for(int i = 0; i < steps / 2; ++i) {
			topUp(scene, count, ringMesh, puffMesh);
			const StepParts parts = partedStep(game);
			updateSamples.push_back(parts.update);
			drawSamples.push_back(parts.draw);
			swapSamples.push_back(parts.swap);
		}
		partsByCount.push_back({bench::summarize(updateSamples).median, bench::summarize(drawSamples).median,
			bench::summarize(swapSamples).median});
	}
	scene->trailTimer->targetSeconds = trailSeconds;
	scene->ringTimer->targetSeconds = ringSeconds;

	const bench::Stats playStats = bench::summarize(play);
	const bench::Stats bareStats = bench::summarize(bare);
	const bench::Stats startupStats = bench::summarize(startups);
	std::printf("game step:   %s (on average %.1f rings, %.1f puffs live)\n", bench::describe(playStats).c_str(),
		static_cast<double>(liveRings) / steps, static_cast<double>(livePuffs) / steps);
	std::printf("bare frame:  %s\n", bench::describe(bareStats).c_str());
	std::printf("ratio game step / bare frame (medians): %.2f\n", playStats.median / bareStats.median);
	std::printf("one step in parts (draw waited for): update %.3f ms, draw %.3f ms, swap %.3f ms (medians)\n",
		bench::summarize(updates).median * 1e3, bench::summarize(draws).median * 1e3,
		bench::summarize(swaps).median * 1e3);
	std::printf("draw without the HUD %.3f ms, without the 3D tree %.3f ms (medians)\n", drawWithoutHud * 1e3,
		drawWithoutTree * 1e3);
	for(size_t i = 0; i < byCount.size(); ++i) {
		std::printf("%3zu rings + %3zu puffs: %s (ratio to bare %.2f)\n", counts[i], counts[i],
			bench::describe(byCount[i]).c_str(), byCount[i].median / bareStats.median);
		std::printf("                       in parts: update %.3f ms, draw %.3f ms, swap %.3f ms (medians)\n",
			partsByCount[i].update * 1e3, partsByCount[i].draw * 1e3, partsByCount[i].swap * 1e3);
	}
	std::printf("start-up to first swapped frame: median %.1f ms (min %.1f, max %.1f, %zu runs)\n",
		startupStats.median * 1e3, startupStats.min * 1e3, startupStats.max * 1e3, startupStats.count);
	for(size_t p = 0; p < PHASES; ++p) {
		const bench::Stats phase = bench::summarize(phaseSamples[p]);
		std::printf("  %-28s median %6.1f ms (min %.1f, max %.1f)\n", phaseNames[p], phase.median * 1e3,
			phase.min * 1e3, phase.max * 1e3);
	}

	bench::stopGame(game);
	return 0;
}
