// The configuration file as start-up reads it: defaults written on the first run, what each kind of file
// content gives, the errors logged for content that cannot be used, and the window that results. Each case
// brings the real engine up under the 1920 x 1080 test screen, whose default window is 1728 x 972.

#include "core/Config.h"
#include "core/Tessary.h"

#include "support/EngineFixture.h"
#include "support/JsonText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

constexpr int DEFAULT_WIDTH = 1728; // 0.9 x 1920
constexpr int DEFAULT_HEIGHT = 972; // 0.9 x 1080
constexpr const char* CONFIG_PATH = "data/config.json";

// What JsonCpp's StreamWriterBuilder writes at its default settings for the first run's record: tab
// indentation, members in key order, the rate as a real number, no final line end.
constexpr const char* DEFAULT_FILE = "{\n"
                                     "\t\"fps\" : 60.0,\n"
                                     "\t\"fullscreen\" : false,\n"
                                     "\t\"resolution\" : \n"
                                     "\t{\n"
                                     "\t\t\"x\" : 1728,\n"
                                     "\t\t\"y\" : 972\n"
                                     "\t}\n"
                                     "}";

// JsonCpp's formatted parse errors for an empty or non-JSON text and for an object left open.
const std::string NOT_JSON_ERROR = "* Line 1, Column 1\n  Syntax error: value, object or array expected.\n";
const std::string UNCLOSED_ERROR = "* Line 1, Column 11\n  Missing ',' or '}' in object declaration\n";
// JsonCpp's texts for conversions it refuses.
const std::string NOT_AN_OBJECT = "in Json::Value::find(begin, end): requires objectValue or nullValue";

std::string parseFailed(const std::string& formatted) {
	return "JSON parse failed: " + formatted;
}

std::string unreadable(const std::string& name, const std::string& why) {
	return "Config value \"" + name + "\" could not be read (" + why + "); the default is used.";
}

std::string notAbove(const std::string& name) {
	return "Config value \"" + name + "\" must be above 0; the default is used.";
}

const std::string FPS_INVALID = "Config value \"fps\" must be a finite number of at least 1; the default is used.";

struct ConfigCase {
	const char* name;
	std::optional<std::string> file; // data/config.json before start-up; none: the first run
	bool fullscreen;
	int width;
	int height;
	double fps;
	Texts errors; // every error logged during start-up, in order
	// The window's size when it differs from the record's: no side is larger than the 1920 x 1080 screen.
	int windowWidth = 0;
	int windowHeight = 0;
};

class ConfigStartupTest : public EngineFixture, public ::testing::WithParamInterface<ConfigCase> {
protected:
	void SetUp() override {
		if(GetParam().file) {
			writeConfig(*GetParam().file);
		}
		EngineFixture::SetUp();
	}

	LogCapture log; // made with the fixture, so it sees the whole start-up
};

TEST_P(ConfigStartupTest, readsTheFileAndOpensTheWindow) {
	const ConfigCase& c = GetParam();
	const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
	ASSERT_EQ(mode->width, 1920) << "the expected defaults assume the 1920 x 1080 test screen";
	ASSERT_EQ(mode->height, 1080);

	EXPECT_EQ(Config::fullscreen, c.fullscreen);
	EXPECT_EQ(Config::resolutionX, c.width);
	EXPECT_EQ(Config::resolutionY, c.height);
	EXPECT_EQ(Config::fps, c.fps);
	EXPECT_EQ(log.errors(), c.errors);

	int width = 0;
	int height = 0;
	glfwGetWindowSize(tessary::window, &width, &height);
	EXPECT_EQ(width, c.windowWidth ? c.windowWidth : c.width);
	EXPECT_EQ(height, c.windowHeight ? c.windowHeight : c.height);
	int left = 0;
	int top = 0;
	glfwGetWindowPos(tessary::window, &left, &top);
	EXPECT_EQ(left, 10);
	EXPECT_EQ(top, 50);
	EXPECT_EQ(glfwGetWindowMonitor(tessary::window), nullptr);

	// The first run writes the defaults; a file the user wrote is never written over, whatever it holds.
	EXPECT_EQ(TempDir::readFile(CONFIG_PATH), c.file ? *c.file : std::string(DEFAULT_FILE));
}

INSTANTIATE_TEST_SUITE_P(
    Config, ConfigStartupTest,
    ::testing::Values(
        ConfigCase{"firstRunWritesDefaults", std::nullopt, false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 60, {}},
        ConfigCase{"defaultFileAsWritten", std::string(DEFAULT_FILE), false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 60, {}},
        ConfigCase{"onlyFps", R"({"fps": 30})", false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 30, {}},
        ConfigCase{"onlyWidth", R"({"resolution": {"x": 800}})", false, 800, DEFAULT_HEIGHT, 60, {}},
        ConfigCase{"fractionalFps", R"({"fps": 144.5})", false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 144.5, {}},
        ConfigCase{"everyKeyAndAnUnknownOne",
                   R"({"fullscreen": false, "resolution": {"x": 1024, "y": 768}, "fps": 75, "vsync": true})", false,
                   1024, 768, 75, {}},
        ConfigCase{"commentsParse",
                   "// window settings\n{\n\t\"fps\": 30, /* steps a second */\n\t\"resolution\": {\"x\": 640, "
                   "\"y\": 480}\n}\n",
                   false, 640, 480, 30, {}},
        // A real number read as a size is truncated toward zero.
        ConfigCase{"realSizesTruncated", R"({"resolution": {"x": 800.9, "y": 600.2}})", false, 800, 600, 60, {}},
        ConfigCase{"notJson", "not json", false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 60, {parseFailed(NOT_JSON_ERROR)}},
        ConfigCase{"unclosedObject", R"({"fps": 30)", false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 60,
                   {parseFailed(UNCLOSED_ERROR)}},
        ConfigCase{"emptyFile", "", false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 60, {parseFailed(NOT_JSON_ERROR)}},
        // Members of a type the conversions refuse: reported, and the default used for just those.
        ConfigCase{"fpsAsText", R"({"fps": "fast", "resolution": {"x": 900, "y": 500}})", false, 900, 500, 60,
                   {unreadable("fps", "Value is not convertible to double.")}},
        ConfigCase{"fullscreenAsText", R"({"fullscreen": "yes", "fps": 50})", false, DEFAULT_WIDTH,
                   DEFAULT_HEIGHT, 50, {unreadable("fullscreen", "Value is not convertible to bool.")}},
        ConfigCase{"widthAsText", R"({"resolution": {"x": "800", "y": 600}})", false, DEFAULT_WIDTH, 600, 60,
                   {unreadable("resolution.x", "Value is not convertible to Int.")}},
        ConfigCase{"widthBeyondInt", R"({"resolution": {"x": 1e12, "y": 600}})", false, DEFAULT_WIDTH, 600, 60,
                   {unreadable("resolution.x", "double out of Int range")}},
        ConfigCase{"resolutionAsArray", R"({"resolution": [800, 600], "fps": 30})", false, DEFAULT_WIDTH,
                   DEFAULT_HEIGHT, 30,
                   {unreadable("resolution.y", NOT_AN_OBJECT), unreadable("resolution.x", NOT_AN_OBJECT)}},
        ConfigCase{"rootIsAnArray", R"([{"fps": 30}])", false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 60,
                   {unreadable("fullscreen", NOT_AN_OBJECT), unreadable("resolution", NOT_AN_OBJECT),
                    unreadable("fps", NOT_AN_OBJECT)}},
        ConfigCase{"rootIsANumber", "42", false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 60,
                   {unreadable("fullscreen", NOT_AN_OBJECT), unreadable("resolution", NOT_AN_OBJECT),
                    unreadable("fps", NOT_AN_OBJECT)}},
        // Sizes and rates of zero or below would refuse the window or stall the loop: defaults instead.
        ConfigCase{"zeroSizeAndRate", R"({"resolution": {"x": 0, "y": 0}, "fps": 0})", false, DEFAULT_WIDTH,
                   DEFAULT_HEIGHT, 60, {notAbove("resolution.x"), notAbove("resolution.y"), FPS_INVALID}},
        ConfigCase{"negativeWidthAndRate", R"({"resolution": {"x": -800, "y": 600}, "fps": -30})", false,
                   DEFAULT_WIDTH, 600, 60, {notAbove("resolution.x"), FPS_INVALID}},
        ConfigCase{"nullRate", R"({"fps": null})", false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 60, {FPS_INVALID}},
        // Input is polled once a step: a rate far below one a second would leave Escape unanswered.
        ConfigCase{"rateBelowOne", R"({"fps": 0.01})", false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 60, {FPS_INVALID}},
        ConfigCase{"rateJustBelowOne", R"({"fps": 0.999})", false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 60, {FPS_INVALID}},
        ConfigCase{"rateOfOne", R"({"fps": 1})", false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 1, {}},
        // Nesting deeper than the reader takes is unreadable text like any other.
        ConfigCase{"nestedTooDeep", R"({"fps": )" + nestedArrays(1001) + "}", false, DEFAULT_WIDTH, DEFAULT_HEIGHT, 60,
                   {parseFailed(TOO_DEEP_ERROR)}},
        ConfigCase{"nestedTooDeepAfterGoodValues",
                   R"({"fps": 30, "resolution": {"x": 800, "y": 600}, "z": )" + nestedArrays(5000) + "}", false,
                   DEFAULT_WIDTH, DEFAULT_HEIGHT, 60, {parseFailed(TOO_DEEP_ERROR)}},
        // The record keeps what the file says; the window is no larger than the screen on either side.
        ConfigCase{"windowLargerThanTheScreen", R"({"resolution": {"x": 32767, "y": 32767}})", false, 32767,
                   32767, 60, {}, 1920, 1080},
        ConfigCase{"windowBeyondXsLimits", R"({"resolution": {"x": 100000, "y": 100000}})", false, 100000, 100000,
                   60, {}, 1920, 1080},
        ConfigCase{"windowWiderThanTheScreen", R"({"resolution": {"x": 2500, "y": 600}})", false, 2500, 600, 60,
                   {}, 1920, 600},
        ConfigCase{"windowAsLargeAsTheScreen", R"({"resolution": {"x": 1920, "y": 1080}})", false, 1920, 1080, 60,
                   {}}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

// Config::load on its own, after glfwInit (the defaults need the primary monitor) and without a window.
class ConfigLoadTest : public ::testing::Test {
protected:
	void SetUp() override { ASSERT_EQ(glfwInit(), GLFW_TRUE); }
	void TearDown() override { glfwTerminate(); }

	TempDir temp;
	LogCapture log;
};

// A path whose folder is missing can be neither written nor read: each step reports its failure and the
// defaults are used, whatever the record held before.
TEST_F(ConfigLoadTest, unwritablePathGivesDefaults) {
	Config::fullscreen = true;
	Config::resolutionX = 3;
	Config::resolutionY = 4;
	Config::fps = 5;

	Config::load("missing/config.json");

	EXPECT_EQ(log.errors(), (Texts{"File \"missing/config.json\" could not be created.",
	                               "File \"missing/config.json\" could not be opened for reading.",
	                               parseFailed(NOT_JSON_ERROR)}));
	EXPECT_FALSE(Config::fullscreen);
	EXPECT_EQ(Config::resolutionX, DEFAULT_WIDTH);
	EXPECT_EQ(Config::resolutionY, DEFAULT_HEIGHT);
	EXPECT_EQ(Config::fps, 60);
}

// A configuration file that exists but cannot be read (here write-only) must not be written over: the
// defaults are used and the error names the file. Root reads anything, so the load runs in a child
// process that gives up root first; the child reports through its exit status.
TEST(ConfigUnreadableTest, existingFileIsLeftAsItIs) {
	TempDir temp;
	const std::string kept = R"({"fps": 30, "resolution": {"x": 800, "y": 600}})";
	TempDir::writeFile(CONFIG_PATH, kept);
	ASSERT_EQ(chmod(temp.path().c_str(), 0777), 0);
	ASSERT_EQ(chmod("data", 0777), 0);
	ASSERT_EQ(chmod(CONFIG_PATH, 0222), 0);

	pid_t child = fork();
	ASSERT_NE(child, -1);
	if(child == 0) {
		if(geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
			_exit(10);
		}
		if(std::ifstream(CONFIG_PATH)) {
			_exit(11); // still able to read: the case cannot be made here
		}
		LogCapture log;
		Config::fps = 5;
		Config::load(CONFIG_PATH); // no glfwInit: without a monitor the default size is 0 x 0
		bool reported = log.errors() ==
		                Texts{"Config file \"data/config.json\" exists but could not be read; the defaults are used "
		                      "and the file is left as it is."};
		bool defaults = Config::fps == 60 && !Config::fullscreen && Config::resolutionX == 0 && Config::resolutionY == 0;
		_exit((reported ? 0 : 1) | (defaults ? 0 : 2));
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong log, 2: not the defaults, 10/11: could not make the file unreadable";
	chmod(CONFIG_PATH, 0644);
	EXPECT_EQ(TempDir::readFile(CONFIG_PATH), kept);
}

// Full screen: the window is made on the primary monitor and not moved to (10, 50).
class ConfigFullscreenTest : public EngineFixture {
protected:
	void SetUp() override {
		writeConfig(R"({"fullscreen": true, "resolution": {"x": 1920, "y": 1080}})");
		EngineFixture::SetUp();
	}
};

TEST_F(ConfigFullscreenTest, opensOnThePrimaryMonitor) {
	EXPECT_TRUE(Config::fullscreen);
	EXPECT_EQ(glfwGetWindowMonitor(tessary::window), glfwGetPrimaryMonitor());
	int left = -1;
	int top = -1;
	glfwGetWindowPos(tessary::window, &left, &top);
	EXPECT_EQ(left, 0);
	EXPECT_EQ(top, 0);
}

} // namespace
