// The real program played as a person would: the built "driftwing" binary runs in a fresh folder (the
// game's assets linked in) on the test screen, with OpenAL Soft mixing its sound into a WAV file, and is
// driven by real input from xdotool. A click inside the window first (without a window manager the window
// starts Armed); F12 saves a screenshot whose pixels must show the sky, the clouds, the ship and the score
// label; holding Right leans the ship; Escape ends the program with status 0; the WAV must hold music that
// repeats after one loop. The screenshot is also written as a PNG beside the build, for the README.
//
// Nothing here counts on the program keeping pace with the clock: a sanitized build on a busy machine takes
// seconds for its first frame and may then run at a third of its step rate. Every picture is asked for and
// waited for, the at-rest and the leaning pictures are taken once the ship's state shows in them, and the
// sound is given its time from the moment the program was seen running.

#include "support/ScreenshotFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stb/stb_image_write.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string env(const char* name) {
	const char* value = std::getenv(name);
	return value == nullptr ? "" : value;
}

// Runs a shell command; its standard output, trimmed.
std::string capture(const std::string& command) {
	std::string out;
	FILE* pipe = popen(command.c_str(), "r");
	if(pipe == nullptr) {
		return out;
	}
	std::array<char, 256> buffer{};
	while(fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
		out += buffer.data();
	}
	pclose(pipe);
	while(!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
		out.pop_back();
	}
	return out;
}

void xdotool(const std::string& arguments) {
	ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

bool waitFor(const std::function<bool()>& done, double seconds) {
	auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
	while(Clock::now() < end) {
		if(done()) {
			return true;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	return done();
}

using Image = ScreenshotFiles::Image;

bool isSky(const unsigned char* p) {
	return p[0] == 0 && p[1] == 90 && p[2] == 191;
}

// The ship's red paint (wings, fin, stripes) in any of its shades; neither clouds, sky nor rings have it.
bool isShipRed(const unsigned char* p) {
	return p[0] > 90 && p[1] * 10 < p[0] * 4 && p[2] * 10 < p[0] * 4;
}

// Clouds seen from above: white tops down to the hazy blue between them, never the pure sky.
bool isCloud(const unsigned char* p) {
	return p[0] >= 60 && p[2] >= 150;
}

// The score label's text colour (0, 64, 165), where the glyphs cover fully.
bool isLabelText(const unsigned char* p) {
	return p[0] <= 8 && std::abs(p[1] - 64) <= 8 && std::abs(p[2] - 165) <= 8;
}

struct RedPixels {
	std::vector<int> at; // the ship-red pixels, as y * width + x, top row first
	double tilt = 0;     // pixels: mean row of the red right of their middle minus that of the red left of it

	long count() const { return static_cast<long>(at.size()); }
};

RedPixels shipRed(const Image& image) {
	RedPixels red;
	double middle = 0;
	for(int y = 0; y < image.height; ++y) {
		for(int x = 0; x < image.width; ++x) {
			if(isShipRed(image.at(x, y))) {
				red.at.push_back(y * image.width + x);
				middle += x;
			}
		}
	}
	if(red.at.empty()) {
		return red;
	}
	middle /= static_cast<double>(red.at.size());
	double leftRows = 0, rightRows = 0;
	long left = 0, right = 0;
	for(int i : red.at) {
		if(i % image.width < middle) {
			leftRows += i / image.width;
			++left;
		} else {
			rightRows += i / image.width;
			++right;
		}
	}
	if(left > 0 && right > 0) {
		red.tilt = rightRows / static_cast<double>(right) - leftRows / static_cast<double>(left);
	}
	return red;
}

// For a failed picture check: the picture as a PNG beside the build, with every pixel counted as the ship's
// red painted yellow, so the failure shows what was measured.
void saveMarked(const Image& image, const RedPixels& red, const std::string& name) {
	if(image.width == 0) {
		return;
	}
	std::vector<unsigned char> rgb(image.rgb);
	for(int i : red.at) {
		rgb[static_cast<size_t>(i) * 3] = 255;
		rgb[static_cast<size_t>(i) * 3 + 1] = 255;
		rgb[static_cast<size_t>(i) * 3 + 2] = 0;
	}
	fs::path png = fs::path(env("DRIFTWING_BINARY_DIR")) / name;
	stbi_write_png(png.c_str(), image.width, image.height, 3, rgb.data(), image.width * 3);
	ADD_FAILURE() << "picture with its ship-red pixels marked: " << png.string();
}

// One screenshot from the running program: F12 is held until the file is whole (the program sees a press at
// its next step, however late that comes), then the file is read and removed, so that the next screenshot
// can never land on its name. An empty image when none came within a minute.
Image screenshot(const std::function<bool()>& hasEnded) {
	Image image;
	xdotool("keydown F12");
	waitFor(
	    [&]() {
		    std::vector<fs::path> files = ScreenshotFiles::list();
		    if(!files.empty()) {
			    image = ScreenshotFiles::read(files.front());
		    }
		    return image.width > 0 || hasEnded();
	    },
	    60);
	xdotool("keyup F12");
	for(const fs::path& file : ScreenshotFiles::list()) {
		fs::remove(file);
	}
	return image;
}

long countIn(const Image& image, int x0, int y0, int x1, int y1, bool (*test)(const unsigned char*)) {
	long n = 0;
	for(int y = y0; y < y1; ++y) {
		for(int x = x0; x < x1; ++x) {
			n += test(image.at(x, y)) ? 1 : 0;
		}
	}
	return n;
}

// With the sanitizer, Mesa's software driver must stay loaded until the program's leak check has run
// (it leaves its own allocations unreachable when unloaded); the sanitizer's runtime must come first.
std::string sanitizerPreload() {
#if defined(__SANITIZE_ADDRESS__)
	std::ifstream maps("/proc/self/maps");
	std::string line;
	while(std::getline(maps, line)) {
		size_t at = line.find('/');
		if(at != std::string::npos && line.find("libasan.so") != std::string::npos) {
			return line.substr(at) + " /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
		}
	}
#endif
	return "";
}

// Normalised correlation of two equally long runs of samples.
double correlation(const float* a, const float* b, size_t n) {
	double ab = 0, aa = 0, bb = 0;
	for(size_t i = 0; i < n; ++i) {
		ab += static_cast<double>(a[i]) * b[i];
		aa += static_cast<double>(a[i]) * a[i];
		bb += static_cast<double>(b[i]) * b[i];
	}
	return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

} // namespace

TEST(DriftwingTest, playedLikeAPerson) {
	const std::string binary = env("DRIFTWING_BINARY_DIR") + "/driftwing";
	const std::string source = env("DRIFTWING_SOURCE_DIR");
	ASSERT_TRUE(fs::exists(binary)) << binary;
	ASSERT_FALSE(env("DISPLAY").empty());

	TempDir temp;
	fs::create_symlink(fs::path(source) / "assets", "assets");
	const std::string wav = temp.path() + "/out.wav";
	TempDir::writeFile("alsoft.conf", "[general]\ndrivers=wave\n[wave]\nfile=" + wav + "\n");

	pid_t game = fork();
	ASSERT_NE(game, -1);
	if(game == 0) {
		setenv("ALSOFT_CONF", (temp.path() + "/alsoft.conf").c_str(), 1);
		unsetenv("ALSOFT_DRIVERS");
		std::string preload = sanitizerPreload();
		if(!preload.empty()) {
			setenv("LD_PRELOAD", preload.c_str(), 1);
		}
		FILE* log = freopen("game.log", "w", stdout);
		(void)log;
		dup2(fileno(stdout), fileno(stderr));
		execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
		_exit(127);
	}
	int status = -1;
	bool ended = false;
	auto hasEnded = [&]() {
		if(!ended && waitpid(game, &status, WNOHANG) == game) {
			ended = true;
		}
		return ended;
	};
	// Never leave the program behind, whatever fails below.
	struct Reaper {
		pid_t pid;
		bool* ended;
		~Reaper() {
			if(!*ended) {
				kill(pid, SIGKILL);
				waitpid(pid, nullptr, 0);
			}
		}
	} reaper{game, &ended};

	// The window takes the keyboard focus as it is made, and the engine then drops its input until a click:
	// a click before the window is shown and focused would be undone, so it waits for both.
	std::string window;
	ASSERT_TRUE(waitFor(
	    [&]() {
		    window = capture("xdotool search --onlyvisible --name '^Driftwing$' 2>/dev/null | head -n1");
		    return (!window.empty() && capture("xdotool getwindowfocus -f 2>/dev/null") == window) || hasEnded();
	    },
	    60))
	    << "no focused window";
	ASSERT_FALSE(ended) << TempDir::readFile("game.log");
	xdotool("mousemove --window " + window + " 400 300 click 1");

	// At rest, no key held. The trail's puffs pass between the ship and the camera and hide parts of it, which
	// can make a level ship look lopsided in any one picture. So pictures are taken until the ship's picture
	// holds still: the same red pixels seen twice, and every picture between them showing some of those
	// pixels and no others (nothing else in the scene has the ship's red, so whatever passes only hides).
	// Those pixels are the whole ship at rest.
	Image rest;
	RedPixels restRed;
	std::vector<RedPixels> restShots;
	Clock::time_point playing; // the first screenshot: the scene, and with it the music, had started by then
	std::ostringstream restSeen;
	bool skyAtRest = false;
	for(int shot = 0; shot < 200 && rest.width == 0; ++shot) {
		Image image = screenshot(hasEnded);
		ASSERT_GT(image.width, 0) << "F12 wrote no screenshot\n" << TempDir::readFile("game.log");
		if(shot == 0) {
			playing = Clock::now();
		}
		restShots.push_back(shipRed(image));
		const RedPixels& red = restShots.back();
		restSeen << " " << red.count() << "/" << red.tilt;
		if(red.count() <= 2000) {
			continue; // the ship mostly hidden, or the picture taken before the first frame was drawn
		}
		skyAtRest = skyAtRest || (isSky(image.at(20, 20)) && isSky(image.at(image.width - 20, 20)));
		const size_t last = restShots.size() - 1;
		for(size_t first = 0; first + 1 < last && rest.width == 0; ++first) {
			bool still = restShots[first].at == red.at;
			for(size_t between = first + 1; still && between < last; ++between) {
				const std::vector<int>& hidden = restShots[between].at;
				still = std::includes(red.at.begin(), red.at.end(), hidden.begin(), hidden.end());
			}
			if(still) {
				rest = image;
				restRed = red;
			}
		}
	}
	restShots.clear();
	ASSERT_GT(rest.width, 0) << "the ship's picture never held still at rest; red pixels/tilt:" << restSeen.str();
	ASSERT_EQ(rest.width, 1728);
	ASSERT_EQ(rest.height, 972);
	const int w = rest.width;
	const int h = rest.height;

	// Sky in the top corners, beside the label. A ring or a puff passing the camera can cover a corner in any
	// one picture, so the sky must show in both in at least one picture of the scene at rest.
	EXPECT_TRUE(skyAtRest) << "no sky in the top corners at rest";
	// Clouds over most of the lower half.
	long cloud = countIn(rest, 0, h / 2, w, h, isCloud);
	EXPECT_GT(cloud, static_cast<long>(w) * (h / 2) / 2) << "cloud pixels";
	// The score label's blue text near the top middle.
	EXPECT_GT(countIn(rest, w / 3, 0, 2 * w / 3, h / 4, isLabelText), 150) << "label pixels";
	EXPECT_EQ(countIn(rest, 0, 0, w / 3, h / 4, isLabelText), 0);
	// At rest the ship lies level.
	EXPECT_LT(std::fabs(restRed.tilt), 8.0) << "at rest";
	if(std::fabs(restRed.tilt) >= 8.0) {
		saveMarked(rest, restRed, "driftwing-rest-failed.png");
	}

	// Holding Right: the ship leans right (its right side lower on the screen). It takes a few steps to get
	// there, and a puff can tip a single picture either way, so the lean must show in three pictures in a row.
	// The view itself stays level, with the sky in the top left corner, which the puffs and rings the ship
	// leaves behind on that side can cover in any one picture: it must show in at least one of the three.
	xdotool("keydown Right");
	Image leaning;
	RedPixels leaningRed;
	int inARow = 0;
	bool skyInRow = false;
	std::ostringstream leaningSeen;
	for(int shot = 0; shot < 100 && inARow < 3; ++shot) {
		leaning = screenshot(hasEnded);
		if(leaning.width == 0) {
			break;
		}
		leaningRed = shipRed(leaning);
		leaningSeen << " " << leaningRed.count() << "/" << leaningRed.tilt;
		if(leaningRed.count() > 500 && leaningRed.tilt > 15.0) {
			skyInRow = skyInRow || isSky(leaning.at(20, 20));
			++inARow;
		} else {
			skyInRow = false;
			inARow = 0;
		}
	}
	xdotool("keyup Right");
	ASSERT_EQ(leaning.width, 1728) << "F12 wrote no screenshot while Right was held";
	EXPECT_EQ(inARow, 3) << "holding Right; red pixels/tilt:" << leaningSeen.str();
	if(inARow < 3 || !skyInRow) {
		saveMarked(leaning, leaningRed, "driftwing-leaning-failed.png");
	}
	EXPECT_TRUE(skyInRow) << "no sky in the top left corner while leaning";

	// For the README: the leaning ship.
	fs::path png = fs::path(env("DRIFTWING_BINARY_DIR")) / "driftwing-screenshot.png";
	EXPECT_NE(stbi_write_png(png.c_str(), leaning.width, leaning.height, 3, leaning.rgb.data(), leaning.width * 3), 0);

	// Long enough for the music to come round once more (one loop is 8 s; the check below compares a second
	// half a second in with the same second one loop later).
	while(Clock::now() - playing < std::chrono::seconds(11)) {
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	ASSERT_FALSE(hasEnded()) << TempDir::readFile("game.log");
	xdotool("keydown Escape");
	bool exited = waitFor(hasEnded, 60);
	xdotool("keyup Escape");
	ASSERT_TRUE(exited) << "Escape did not end the program";
	ASSERT_TRUE(WIFEXITED(status)) << TempDir::readFile("game.log");
	EXPECT_EQ(WEXITSTATUS(status), 0) << TempDir::readFile("game.log");

	// ---- The sound ----
	SF_INFO info{};
	SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
	ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
	std::vector<float> frames(static_cast<size_t>(info.frames) * info.channels);
	sf_readf_float(file, frames.data(), info.frames);
	sf_close(file);
	std::vector<float> mono(static_cast<size_t>(info.frames));
	for(size_t i = 0; i < mono.size(); ++i) {
		mono[i] = frames[i * info.channels];
	}
	const double rate = info.samplerate;
	ASSERT_GT(static_cast<double>(mono.size()) / rate, 10.0) << "seconds of sound";

	size_t start = 0;
	while(start < mono.size() && std::fabs(mono[start]) < 0.01f) {
		++start;
	}
	const size_t loop = static_cast<size_t>(std::lround(352768.0 * rate / 44100.0)); // one loop of the music
	const size_t window_ = static_cast<size_t>(rate);                                   // one second compared
	const size_t from = start + static_cast<size_t>(rate / 2);
	ASSERT_LT(from + loop + window_ + 64, mono.size()) << "the music did not run for a second loop";
	double best = 0;
	for(long lag = -32; lag <= 32; ++lag) {
		best = std::max(best, correlation(&mono[from], &mono[from + loop + lag], window_));
	}
	EXPECT_GT(best, 0.9) << "the second loop does not repeat the first";
	double energy = 0;
	for(size_t i = from + loop; i < from + loop + window_; ++i) {
		energy += static_cast<double>(mono[i]) * mono[i];
	}
	EXPECT_GT(std::sqrt(energy / static_cast<double>(window_)), 0.02) << "RMS of the second loop";
}
