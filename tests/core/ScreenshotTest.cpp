// Screenshots: the TGA file of a small window drawn in known colours, the log texts, the names of shots
// within one second and beside earlier files, a folder that cannot be written, a disk that fills during the
// write, and the time stamp that names the file. Runs in a real 4 x 3 window (64 x 48 for the full disk).
// Shots taken through the loop step are the frame drawn in that step, also while the window changes size.

#include "core/Game.h"
#include "core/Keyboard.h"
#include "core/Scene.h"
#include "core/Step.h"
#include "core/Tessary.h"
#include "core/Timestamp.h"
#include "support/DrawSupport.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/NoSplashGame.h"
#include "support/ScreenshotFiles.h"
#include "support/TempDir.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kWidth = 4;
const int kHeight = 3;

struct Rgb {
	unsigned char r, g, b;
};

// Regions of the window in distinct colours, in pixels from the bottom-left; later ones paint over earlier.
struct Region {
	int x, y, w, h;
	Rgb colour;
};
const Region kRegions[] = {
    {0, 0, 4, 3, {0x10, 0x20, 0x30}}, // background
    {0, 0, 2, 1, {0xC0, 0x11, 0x22}}, // bottom-left
    {2, 0, 2, 1, {0x33, 0xC4, 0x44}}, // bottom-right
    {0, 2, 2, 1, {0x55, 0x66, 0xC8}}, // top-left
    {3, 2, 1, 1, {0xFE, 0xFD, 0x01}}, // top-right corner
};

void drawRegions() {
	glEnable(GL_SCISSOR_TEST);
	for(const Region& region : kRegions) {
		glScissor(region.x, region.y, region.w, region.h);
		glClearColor(region.colour.r / 255.0f, region.colour.g / 255.0f, region.colour.b / 255.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
	}
	glDisable(GL_SCISSOR_TEST);
}

Rgb expectedColour(int x, int y) {
	Rgb colour{};
	for(const Region& region : kRegions) {
		if(x >= region.x && x < region.x + region.w && y >= region.y && y < region.y + region.h) {
			colour = region.colour;
		}
	}
	return colour;
}

// The file names in the screenshot folder, sorted.
std::vector<std::string> screenshotNames() {
	std::vector<std::string> names;
	for(const std::filesystem::path& file : ScreenshotFiles::list()) {
		names.push_back(file.filename().string());
	}
	return names;
}

class ScreenshotTest : public EngineFixture {
protected:
	void SetUp() override {
		writeConfig("{\"resolution\":{\"x\":" + std::to_string(windowWidth) + ",\"y\":" + std::to_string(windowHeight) + "}}");
		EngineFixture::SetUp();
		scene = new Scene(nullptr);
		game = std::make_unique<Game>(scene, true, "test");
		scene->game = game.get();
	}
	void TearDown() override {
		game.reset();
		EngineFixture::TearDown();
	}

	// Draws the regions into the back buffer and saves them before any swap; the time stamps taken around
	// the call are the names the file may have.
	void drawAndSave() {
		int width = 0;
		int height = 0;
		glfwGetFramebufferSize(tessary::window, &width, &height);
		ASSERT_EQ(width, windowWidth);
		ASSERT_EQ(height, windowHeight);
		game->setViewport(0, 0, width, height);
		drawRegions();
		stampBefore = tessary::getTimestamp();
		game->saveScreenshot();
		stampAfter = tessary::getTimestamp();
	}

	// Runs body in an empty screenshot folder with the time stamp taken before it, until one run stays
	// within one second (a second boundary can fall inside a run); returns that stamp.
	std::string withinOneSecond(const std::function<void(const std::string&)>& body) {
		std::string stamp;
		for(int attempt = 0; attempt < 5; ++attempt) {
			ScreenshotFiles::clear();
			stamp = tessary::getTimestamp();
			body(stamp);
			if(stamp == tessary::getTimestamp()) {
				break;
			}
		}
		return stamp;
	}

	bool isExpectedName(const std::string& name) const {
		return name == "data/screenshots/" + stampBefore + ".tga" || name == "data/screenshots/" + stampAfter + ".tga";
	}

	// The name in a "not saved" error, empty when the text is not one.
	static std::string notSavedName(const std::string& text) {
		const std::string prefix = "Screenshot \"";
		const std::string suffix = "\" not saved";
		if(text.size() <= prefix.size() + suffix.size() || text.compare(0, prefix.size(), prefix) != 0 ||
		   text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
			return "";
		}
		return text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
	}

	int windowWidth = kWidth;   // pixels
	int windowHeight = kHeight; // pixels
	Scene* scene = nullptr;     // owned by game
	std::unique_ptr<Game> game;
	std::string stampBefore;
	std::string stampAfter;
};

// A window whose file is larger than stdio's buffer, so a full disk can fail the writes themselves.
class ScreenshotFullDiskTest : public ScreenshotTest {
protected:
	ScreenshotFullDiskTest() {
		windowWidth = 64;
		windowHeight = 48;
	}
};

// While it lives, writing a regular file past `bytes` fails as on a full disk: RLIMIT_FSIZE, with SIGXFSZ
// ignored so that the write fails with EFBIG instead of ending the process. Both are put back when it goes,
// also when an assertion leaves the scope early.
class FileSizeLimit {
public:
	explicit FileSizeLimit(rlim_t bytes) {
		struct sigaction ignore {};
		ignore.sa_handler = SIG_IGN;
		sigemptyset(&ignore.sa_mask);
		haveSignal = sigaction(SIGXFSZ, &ignore, &savedSignal) == 0;
		haveLimit = getrlimit(RLIMIT_FSIZE, &savedLimit) == 0;
		rlimit limited = savedLimit;
		limited.rlim_cur = bytes;
		active = haveSignal && haveLimit && setrlimit(RLIMIT_FSIZE, &limited) == 0;
	}
	~FileSizeLimit() {
		if(haveLimit) {
			setrlimit(RLIMIT_FSIZE, &savedLimit);
		}
		if(haveSignal) {
			sigaction(SIGXFSZ, &savedSignal, nullptr);
		}
	}
	FileSizeLimit(const FileSizeLimit&) = delete;
	FileSizeLimit& operator=(const FileSizeLimit&) = delete;

	bool active = false; // the limit is in force

private:
	struct sigaction savedSignal {};
	rlimit savedLimit{};
	bool haveSignal = false;
	bool haveLimit = false;
};

} // namespace

TEST_F(ScreenshotTest, WritesAnUncompressedTgaOfTheWindow) {
	LogCapture log;
	drawAndSave();

	std::vector<std::filesystem::path> files = ScreenshotFiles::list();
	ASSERT_EQ(files.size(), 1u);
	std::string name = "data/screenshots/" + files[0].filename().string();
	EXPECT_TRUE(isExpectedName(name)) << name;
	std::string bytes = TempDir::readFile(name);
	ASSERT_EQ(bytes.size(), 18u + kWidth * kHeight * 4u);

	// Header: no id or colour map, type 2, origin 0, 4 x 3 little-endian, 32 bits, descriptor 8.
	const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 3, 0, 32, 8};
	for(int i = 0; i < 18; ++i) {
		EXPECT_EQ(static_cast<unsigned char>(bytes[i]), header[i]) << "header byte " << i;
	}
	// The first pixel is the window's bottom-left, as blue, green, red, alpha.
	EXPECT_EQ(static_cast<unsigned char>(bytes[18]), 0x22);
	EXPECT_EQ(static_cast<unsigned char>(bytes[19]), 0x11);
	EXPECT_EQ(static_cast<unsigned char>(bytes[20]), 0xC0);
	EXPECT_EQ(static_cast<unsigned char>(bytes[21]), 0xFF);
	// Every pixel: rows bottom first, left to right, not flipped.
	for(int y = 0; y < kHeight; ++y) {
		for(int x = 0; x < kWidth; ++x) {
			SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
			size_t at = 18 + (static_cast<size_t>(y) * kWidth + x) * 4;
			Rgb colour = expectedColour(x, y);
			EXPECT_EQ(static_cast<unsigned char>(bytes[at]), colour.b);
			EXPECT_EQ(static_cast<unsigned char>(bytes[at + 1]), colour.g);
			EXPECT_EQ(static_cast<unsigned char>(bytes[at + 2]), colour.r);
			EXPECT_EQ(static_cast<unsigned char>(bytes[at + 3]), 0xFF);
		}
	}

	ASSERT_EQ(log.infos().size(), 1u);
	EXPECT_EQ(log.infos()[0], "Screenshot \"" + name + "\" saved");
	EXPECT_TRUE(log.errors().empty());
}

// Later shots in the same second get "_2", "_3", ... before ".tga"; each is a whole picture, logged under
// its own name.
TEST_F(ScreenshotTest, ShotsWithinOneSecondAreAllKept) {
	LogCapture log;
	const std::string stamp = withinOneSecond([&](const std::string&) {
		log.messages.clear();
		drawAndSave();
		game->saveScreenshot();
		game->saveScreenshot();
	});
	const std::vector<std::string> names = {stamp + ".tga", stamp + "_2.tga", stamp + "_3.tga"};
	ASSERT_EQ(screenshotNames(), names);
	ASSERT_EQ(log.infos().size(), names.size());
	for(size_t i = 0; i < names.size(); ++i) {
		EXPECT_EQ(std::filesystem::file_size("data/screenshots/" + names[i]), 18u + kWidth * kHeight * 4u);
		EXPECT_EQ(log.infos()[i], "Screenshot \"data/screenshots/" + names[i] + "\" saved");
	}
	EXPECT_TRUE(log.errors().empty());
}

// Files of this second left by an earlier run keep their bytes; the new shot takes the next free suffix.
TEST_F(ScreenshotTest, AnExistingFileIsNeverWrittenOver) {
	const std::string stamp = withinOneSecond([&](const std::string& now) {
		TempDir::writeFile("data/screenshots/" + now + ".tga", "earlier run");
		TempDir::writeFile("data/screenshots/" + now + "_2.tga", "earlier run, second shot");
		drawAndSave();
	});
	ASSERT_EQ(screenshotNames(), (std::vector<std::string>{stamp + ".tga", stamp + "_2.tga", stamp + "_3.tga"}));
	EXPECT_EQ(TempDir::readFile("data/screenshots/" + stamp + ".tga"), "earlier run");
	EXPECT_EQ(TempDir::readFile("data/screenshots/" + stamp + "_2.tga"), "earlier run, second shot");
	EXPECT_EQ(std::filesystem::file_size("data/screenshots/" + stamp + "_3.tga"), 18u + kWidth * kHeight * 4u);
}

TEST_F(ScreenshotTest, UnwritableFolderIsReported) {
	std::filesystem::remove_all("data/screenshots");
	LogCapture log;
	drawAndSave();

	ASSERT_EQ(log.errors().size(), 1u);
	const std::string name = notSavedName(log.errors()[0]);
	EXPECT_TRUE(isExpectedName(name)) << log.errors()[0];
	EXPECT_TRUE(log.infos().empty());
	EXPECT_FALSE(std::filesystem::exists("data/screenshots"));
}

// A disk that fills while the shot is written leaves no cut-off file under the shot's name, and the shot is
// reported as not saved. stdio buffers a block (4096 bytes here): the first limits fail in the writes, the
// last only in the close's flush of the buffered tail (18 + 4 x w x h bytes is never a whole number of
// blocks). With room for the whole file the same shot is saved, and the test program's own limit and signal
// handling are as before.
TEST_F(ScreenshotFullDiskTest, AFileThatCannotBeWrittenWholeIsRemovedAndReported) {
	const rlim_t whole = 18 + 64 * 48 * 4;
	struct Case {
		const char* name;
		rlim_t limit; // bytes
		bool saved;
	};
	const Case cases[] = {
		{"no room at all", 0, false},
		{"room for part of the header", 10, false},
		{"room for part of the pixels", 5000, false},
		{"room for all but the last byte", whole - 1, false},
		{"room for the whole file", whole, true},
	};
	rlimit before{};
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
	struct sigaction handlingBefore {};
	ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &handlingBefore), 0);
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ScreenshotFiles::clear();
		LogCapture log;
		{
			FileSizeLimit full(c.limit);
			ASSERT_TRUE(full.active);
			drawAndSave();
		}
		const std::vector<std::filesystem::path> files = ScreenshotFiles::list();
		if(c.saved) {
			ASSERT_EQ(files.size(), 1u);
			EXPECT_EQ(std::filesystem::file_size(files[0]), whole);
			EXPECT_EQ(log.infos(), (std::vector<std::string>{"Screenshot \"data/screenshots/" +
				files[0].filename().string() + "\" saved"}));
			EXPECT_TRUE(log.errors().empty());
			continue;
		}
		EXPECT_TRUE(files.empty()) << files[0] << ", " << std::filesystem::file_size(files[0]) << " bytes";
		EXPECT_TRUE(log.infos().empty());
		EXPECT_EQ(log.errors().size(), 1u);
		if(!log.errors().empty()) {
			EXPECT_TRUE(isExpectedName(notSavedName(log.errors()[0]))) << log.errors()[0];
		}
	}
	rlimit after{};
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &after), 0);
	EXPECT_EQ(after.rlim_cur, before.rlim_cur);
	struct sigaction handlingAfter {};
	ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &handlingAfter), 0);
	EXPECT_EQ(handlingAfter.sa_handler, handlingBefore.sa_handler);
}

TEST(TimestampTest, LocalDateWithoutLeadingZerosThenSeconds) {
	struct Case {
		int year, month, day, hour;
		const char* prefix;
	};
	const Case cases[] = {
	    {2015, 1, 5, 12, "2015-1-5_"},
	    {2015, 4, 19, 0, "2015-4-19_"},
	    {2009, 12, 31, 23, "2009-12-31_"},
	    {2030, 10, 1, 6, "2030-10-1_"},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.prefix);
		// A local date, so the expected text holds in every time zone.
		std::tm local{};
		local.tm_year = c.year - 1900;
		local.tm_mon = c.month - 1;
		local.tm_mday = c.day;
		local.tm_hour = c.hour;
		local.tm_isdst = -1;
		std::time_t seconds = std::mktime(&local);
		ASSERT_NE(seconds, static_cast<std::time_t>(-1));
		EXPECT_EQ(tessary::getTimestamp(seconds), c.prefix + std::to_string(static_cast<long long>(seconds)));
	}
}

TEST(TimestampTest, WithoutArgumentUsesTheCurrentTime) {
	std::string before = tessary::getTimestamp(std::time(nullptr));
	std::string now = tessary::getTimestamp();
	std::string after = tessary::getTimestamp(std::time(nullptr));
	EXPECT_TRUE(now == before || now == after) << now;
}

namespace {

// Each step's frame in its own colour, over the whole window: red and green count the step, blue is fixed.
Rgb stepColour(uint64_t cycle) {
	return {static_cast<unsigned char>(cycle & 0xFF), static_cast<unsigned char>((cycle * 37) & 0xFF), 0x5A};
}

class StepColourScene : public Scene {
public:
	StepColourScene() : Scene(nullptr) {}
	void render(MatrixStack*, RenderOptions*) override {
		drawnCycle = tessary::step.cycles;
		if(beforeDrawing) {
			beforeDrawing();
		}
		const Rgb colour = stepColour(drawnCycle);
		glDisable(GL_SCISSOR_TEST);
		glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
		if(afterDrawing) {
			afterDrawing();
		}
	}
	uint64_t drawnCycle = 0; // the step whose frame was drawn last
	// Run inside the scene's drawing, after the game has set the viewport: around the frame's first drawing.
	std::function<void()> beforeDrawing;
	std::function<void()> afterDrawing;
};

// Screenshots taken through the real loop step, in a window the test resizes.
class ScreenshotLoopTest : public EngineFixture {
protected:
	void SetUp() override {
		writeConfig(R"({"resolution": {"x": 320, "y": 240}, "fps": 50})");
		EngineFixture::SetUp();
		resetLoop();
		scene = new StepColourScene();
		game = std::make_unique<NoSplashGame>(scene, true, "colours");
		scene->game = game.get();
		game->printFpsEnabled = false;
		game->init();
	}
	void TearDown() override {
		game.reset();
		EngineFixture::TearDown();
	}

	// Runs one step of the loop, whatever the clock says.
	void step() {
		const uint64_t before = tessary::step.cycles;
		runLoopStep(*game, 0.05);
		ASSERT_EQ(tessary::step.cycles, before + 1);
	}

	// The one shot in the folder is logged as saved and is the frame drawn in the step `cycle`: `width` x
	// `height` like the header, every pixel in that step's colour and opaque.
	static void expectTheShotOf(uint64_t cycle, int width, int height, const LogCapture& log) {
		const std::vector<std::filesystem::path> files = ScreenshotFiles::list();
		ASSERT_EQ(files.size(), 1u);
		EXPECT_EQ(log.infos(), (std::vector<std::string>{"Screenshot \"data/screenshots/" + files[0].filename().string() + "\" saved"}));
		ASSERT_EQ(std::filesystem::file_size(files[0]), 18u + static_cast<size_t>(width) * height * 4u);
		const ScreenshotFiles::Image shot = ScreenshotFiles::read(files[0]);
		EXPECT_EQ(shot.width, width);
		EXPECT_EQ(shot.height, height);
		const Rgb colour = stepColour(cycle);
		size_t wrong = 0;
		size_t firstWrong = 0;
		for(size_t at = 0; at < shot.alpha.size(); ++at) {
			const unsigned char* p = &shot.rgb[at * 3];
			const bool right = p[0] == colour.r && p[1] == colour.g && p[2] == colour.b && shot.alpha[at] == 0xFF;
			if(!right && wrong++ == 0) {
				firstWrong = at;
			}
		}
		EXPECT_EQ(wrong, 0u) << "first wrong pixel " << firstWrong % width << ", " << firstWrong / width
		                     << " from the top";
	}

	StepColourScene* scene = nullptr; // owned by game
	std::unique_ptr<Game> game;
};

} // namespace

// F12 in the step in which the window changes size: the shot is that step's frame, whole and at the size
// that frame was drawn at, the one the window shows; never a crash, a black picture or a picture cut off.
TEST_F(ScreenshotLoopTest, AShotIsTheFrameDrawnInItsOwnStepAsTheWindowChangesSize) {
	struct Case {
		const char* name;
		int width, height;
	};
	const Case cases[] = {
	    {"the same size", 320, 240},
	    {"smaller", 300, 200},
	    {"narrower only", 200, 200},
	    {"lower only", 200, 120},
	    {"larger", 360, 260},
	};
	Keyboard* keyboard = Keyboard::getInstance();
	step();
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ScreenshotFiles::clear();
		LogCapture log;
		DrawSupport::resizeWindow(c.width, c.height);
		keyboard->keyDownListener(GLFW_KEY_F12);
		step();
		keyboard->keyUpListener(GLFW_KEY_F12);
		const uint64_t shotCycle = scene->drawnCycle;
		ASSERT_EQ(shotCycle, tessary::step.cycles);
		step(); // the next frame, in another colour, is not the shot

		expectTheShotOf(shotCycle, c.width, c.height, log);
	}
}

// Requests made between steps are saved with the next frame drawn, each in its own file, and only once.
TEST_F(ScreenshotLoopTest, EveryRequestIsSavedOnceWithTheNextFrame) {
	LogCapture log;
	step();
	game->takeScreenshot();
	game->takeScreenshot();
	step();
	const std::vector<std::filesystem::path> files = ScreenshotFiles::list();
	ASSERT_EQ(files.size(), 2u);
	EXPECT_EQ(log.infos().size(), 2u);
	const Rgb colour = stepColour(tessary::step.cycles);
	for(const std::filesystem::path& file : files) {
		ASSERT_EQ(std::filesystem::file_size(file), 18u + 320u * 240u * 4u);
		const ScreenshotFiles::Image shot = ScreenshotFiles::read(file);
		const unsigned char* bottomLeft = shot.at(0, shot.height - 1);
		EXPECT_EQ(bottomLeft[0], colour.r);
		EXPECT_EQ(bottomLeft[1], colour.g);
		EXPECT_EQ(bottomLeft[2], colour.b);
	}
	step();
	EXPECT_EQ(ScreenshotFiles::list().size(), 2u); // taken once
}

// F12 while the window changes size under the drawing: the frame is not the shot, since part of it may lie
// outside the back buffer; the shot is the first frame after it drawn while the window held its size, whole
// at that size. Shrinking and growing back within one frame leaves the window at the size drawn, but the
// buffer as small as it was at the frame's first drawing.
TEST_F(ScreenshotLoopTest, AFrameTheWindowChangedSizeUnderWaitsForTheNextWholeFrame) {
	struct Resize {
		int beforeWidth, beforeHeight; // the window's size taken before the frame's first drawing; 0: kept
		int afterWidth, afterHeight;    // and after it
	};
	struct Case {
		const char* name;
		std::vector<Resize> steps; // from the step of the request on
		int width, height;         // the shot's size
	};
	const Case cases[] = {
	    {"smaller before the first drawing", {{300, 200, 0, 0}}, 300, 200},
	    {"smaller, then back to the size drawn", {{300, 200, 320, 240}}, 320, 240},
	    {"narrower, then back to the size drawn", {{200, 240, 320, 240}}, 320, 240},
	    {"larger before the first drawing", {{360, 260, 0, 0}}, 360, 260},
	    {"smaller after the drawing", {{0, 0, 300, 200}}, 300, 200},
	    {"three frames in a row", {{300, 200, 0, 0}, {0, 0, 280, 180}, {260, 160, 0, 0}}, 260, 160},
	};
	const auto resizeUnlessKept = [](int width, int height) {
		if(width != 0) {
			DrawSupport::resizeWindow(width, height);
		}
	};
	Keyboard* keyboard = Keyboard::getInstance();
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		DrawSupport::resizeWindow(320, 240);
		step();
		ScreenshotFiles::clear();
		LogCapture log;
		keyboard->keyDownListener(GLFW_KEY_F12);
		for(const Resize& resize : c.steps) {
			scene->beforeDrawing = [&] { resizeUnlessKept(resize.beforeWidth, resize.beforeHeight); };
			scene->afterDrawing = [&] { resizeUnlessKept(resize.afterWidth, resize.afterHeight); };
			step();
			if(&resize == &c.steps.front()) {
				keyboard->keyUpListener(GLFW_KEY_F12);
			}
			scene->beforeDrawing = nullptr;
			scene->afterDrawing = nullptr;
			EXPECT_TRUE(ScreenshotFiles::list().empty());
		}
		step();
		expectTheShotOf(scene->drawnCycle, c.width, c.height, log);
		step();
		EXPECT_EQ(ScreenshotFiles::list().size(), 1u); // taken once
	}
}
