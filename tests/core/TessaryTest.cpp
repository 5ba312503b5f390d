// Start-up and shut-down of the engine runtime, and the cursor's three states (captured, released, armed for
// recapture) as the focus and mouse-button callbacks move between them. Everything runs against a real window
// under the test screen. The tests warp the X pointer and read it back, and the pointer is shared by every
// window on the screen, so this test program runs alone (see tests/CMakeLists.txt).

#include "core/Config.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "core/Tessary.h"

#include "support/EngineFixture.h"
#include "support/InputState.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

const std::string INITIALIZATION = "*** Tessary Initialization ***";
const std::string DESTRUCTION = "*** Tessary Destruction ***";

// The log text of a focus change: the window's address, " focused: " and the value.
std::string focusText(GLFWwindow* window, int focused) {
	char address[64];
	std::snprintf(address, sizeof address, "%p", static_cast<void*>(window));
	return std::string(address) + " focused: " + std::to_string(focused);
}

// Start-up without a display: GLFW cannot start, its own description is the only output and the process
// ends with status 1. The folders come before GLFW, so they exist all the same.
TEST(TessaryDeathTest, startWithoutDisplayExitsWithStatusOne) {
	TempDir temp; // the forked child works in it too
	EXPECT_EXIT(
	    {
		    unsetenv("DISPLAY");
		    tessary::initialize("Driftwing");
	    },
	    ::testing::ExitedWithCode(1), "^X11: The DISPLAY environment variable is missing\n$");
	EXPECT_TRUE(std::filesystem::is_directory("data/screenshots"));
}

TEST(TessaryTest, startUpAndShutDown) {
	TempDir temp;
	LogCapture log;

	tessary::initialize("Driftwing test");

	for(const char* folder : {"data", "data/screenshots", "data/images"}) {
		EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
	}
	EXPECT_EQ(tessary::title, "Driftwing test");
	ASSERT_NE(tessary::window, nullptr);
	EXPECT_EQ(glfwGetCurrentContext(), tessary::window);
	EXPECT_NE(glCreateProgram, nullptr) << "GLEW has loaded the GL entry points";
	EXPECT_NE(glGetString(GL_VERSION), nullptr);
	EXPECT_NE(tessary::freetypeLibrary, nullptr);
	EXPECT_EQ(glfwGetInputMode(tessary::window, GLFW_CURSOR), GLFW_CURSOR_DISABLED);
	// The cursor starts in the middle of the default 1728 x 972 window.
	double x = 0;
	double y = 0;
	glfwGetCursorPos(tessary::window, &x, &y);
	EXPECT_EQ(x, 864);
	EXPECT_EQ(y, 486);
	EXPECT_TRUE(log.errors().empty());
	ASSERT_FALSE(log.infos().empty());
	EXPECT_EQ(log.infos().back(), INITIALIZATION);

	tessary::destruct();

	Texts infos = log.infos();
	EXPECT_EQ(infos.back(), DESTRUCTION);
	EXPECT_EQ(std::count(infos.begin(), infos.end(), INITIALIZATION), 1);
	EXPECT_TRUE(log.errors().empty());
}

// Each half of the window size is an integer division: 1001 x 601 puts the cursor at (500, 300).
TEST(TessaryTest, cursorStartsAtTheIntegerMiddle) {
	TempDir temp;
	TempDir::writeFile("data/config.json", R"({"resolution": {"x": 1001, "y": 601}})");
	tessary::initialize("Driftwing test");
	double x = 0;
	double y = 0;
	glfwGetCursorPos(tessary::window, &x, &y);
	tessary::destruct();

	EXPECT_EQ(x, 500);
	EXPECT_EQ(y, 300);
}

// GLFW refuses a window of no size: GLFW's description goes to standard error and the creation raises.
TEST(TessaryTest, windowCreationFailureRaises) {
	TempDir temp;
	glfwSetErrorCallback(tessary::errorCallback);
	ASSERT_EQ(glfwInit(), GLFW_TRUE);
	Config::fullscreen = false;
	Config::resolutionX = 0;
	Config::resolutionY = 0;

	::testing::internal::CaptureStderr();
	try {
		tessary::createWindow();
		ADD_FAILURE() << "no exception";
	} catch(const std::runtime_error& e) {
		EXPECT_STREQ(e.what(), "some sort of window error?");
	}
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Invalid window size 0x0\n");
	glfwTerminate(); // already ended by the failure; a second end is harmless
	glfwSetErrorCallback(nullptr);
}

TEST(TessaryTest, errorCallbackWritesOneDescriptionALine) {
	::testing::internal::CaptureStderr();
	tessary::errorCallback(GLFW_PLATFORM_ERROR, "X11: first");
	tessary::errorCallback(GLFW_INVALID_VALUE, "second");
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), "X11: first\nsecond\n");
}

// The callbacks a window has installed. GLFW has no getter: setting one returns the one it replaces, which
// is put straight back.
struct Callbacks {
	GLFWkeyfun key;
	GLFWmousebuttonfun button;
	GLFWcursorposfun position;
	GLFWscrollfun scroll;
	GLFWwindowfocusfun focus;
};

Callbacks installedCallbacks(GLFWwindow* w) {
	Callbacks c{};
	c.key = glfwSetKeyCallback(w, nullptr);
	glfwSetKeyCallback(w, c.key);
	c.button = glfwSetMouseButtonCallback(w, nullptr);
	glfwSetMouseButtonCallback(w, c.button);
	c.position = glfwSetCursorPosCallback(w, nullptr);
	glfwSetCursorPosCallback(w, c.position);
	c.scroll = glfwSetScrollCallback(w, nullptr);
	glfwSetScrollCallback(w, c.scroll);
	c.focus = glfwSetWindowFocusCallback(w, nullptr);
	glfwSetWindowFocusCallback(w, c.focus);
	return c;
}

const Callbacks CAPTURED_CALLBACKS = {tessary::keyCallback, tessary::mouseButtonCallback,
                                      tessary::mousePositionCallback, tessary::mouseScrollCallback,
                                      tessary::windowFocusCallback};
const Callbacks RELEASED_CALLBACKS = {nullptr, nullptr, nullptr, nullptr, tessary::windowFocusCallback};

void expectCallbacks(GLFWwindow* w, const Callbacks& expected) {
	Callbacks actual = installedCallbacks(w);
	EXPECT_TRUE(actual.key == expected.key) << "key callback";
	EXPECT_TRUE(actual.button == expected.button) << "mouse-button callback";
	EXPECT_TRUE(actual.position == expected.position) << "cursor-position callback";
	EXPECT_TRUE(actual.scroll == expected.scroll) << "scroll callback";
	EXPECT_TRUE(actual.focus == expected.focus) << "focus callback";
}

void expectCaptured(GLFWwindow* w) {
	EXPECT_EQ(glfwGetInputMode(w, GLFW_CURSOR), GLFW_CURSOR_DISABLED);
	expectCallbacks(w, CAPTURED_CALLBACKS);
	EXPECT_TRUE(Mouse::getInstance()->active);
}

void expectReleased(GLFWwindow* w) {
	EXPECT_EQ(glfwGetInputMode(w, GLFW_CURSOR), GLFW_CURSOR_NORMAL);
	expectCallbacks(w, RELEASED_CALLBACKS);
	EXPECT_FALSE(Mouse::getInstance()->active);
}

// Armed after a release: only the recapture listens, for mouse buttons.
void expectArmedFromReleased(GLFWwindow* w) {
	EXPECT_EQ(glfwGetInputMode(w, GLFW_CURSOR), GLFW_CURSOR_NORMAL);
	Callbacks armed = RELEASED_CALLBACKS;
	armed.button = tessary::recaptureMouseCallback;
	expectCallbacks(w, armed);
	EXPECT_FALSE(Mouse::getInstance()->active);
}

void expectMouseSawNoButton() {
	Mouse* mouse = Mouse::getInstance();
	EXPECT_TRUE(mouse->pressedButtons.empty());
	EXPECT_TRUE(mouse->justPressedButtons.empty());
	EXPECT_TRUE(mouse->justReleasedButtons.empty());
}

// Sends a mouse-button event the way GLFW would: to whatever mouse-button callback is installed.
void clickThroughInstalledCallback(GLFWwindow* w, int button, int action) {
	GLFWmousebuttonfun installed = installedCallbacks(w).button;
	ASSERT_NE(installed, nullptr);
	installed(w, button, action, 0);
}

// Moves the real pointer (the cursor mode must be normal) and checks that X reports it back there.
void placeCursor(GLFWwindow* w, double x, double y) {
	glfwSetCursorPos(w, x, y);
	double actualX = 0;
	double actualY = 0;
	glfwGetCursorPos(w, &actualX, &actualY);
	ASSERT_EQ(actualX, x);
	ASSERT_EQ(actualY, y);
}

class CursorStateTest : public EngineFixture {
protected:
	void SetUp() override {
		EngineFixture::SetUp();
		resetInputState();
		window = tessary::window;
		glfwSetWindowFocusCallback(window, tessary::windowFocusCallback); // the subject of these tests
		glfwGetWindowSize(window, &width, &height);
	}

	LogCapture log;
	GLFWwindow* window = nullptr;
	int width = 0;
	int height = 0;
};

TEST_F(CursorStateTest, startsCaptured) {
	expectCaptured(window);
}

// Focus lost releases the cursor from any state; the focus callback itself stays.
struct FocusPath {
	const char* name;
	std::vector<int> focusEvents; // what happened since start-up, before the loss
};

class FocusLostTest : public CursorStateTest, public ::testing::WithParamInterface<FocusPath> {};

TEST_P(FocusLostTest, releasesTheCursor) {
	for(int focused : GetParam().focusEvents) {
		tessary::windowFocusCallback(window, focused);
	}
	log.messages.clear();

	tessary::windowFocusCallback(window, 0);

	expectReleased(window);
	EXPECT_EQ(log.infos(), (Texts{focusText(window, 0)}));
}

INSTANTIATE_TEST_SUITE_P(Cursor, FocusLostTest,
                         ::testing::Values(FocusPath{"captured", {}}, FocusPath{"armedWhileCaptured", {1}},
                                           FocusPath{"released", {0}}, FocusPath{"armedAfterRelease", {0, 1}}),
                         [](const ::testing::TestParamInfo<FocusPath>& info) { return std::string(info.param.name); });

TEST_F(CursorStateTest, focusGainedAfterReleaseArmsOnlyTheRecapture) {
	log.messages.clear();
	tessary::windowFocusCallback(window, 0);
	tessary::windowFocusCallback(window, 1);

	expectArmedFromReleased(window);
	EXPECT_EQ(log.infos(), (Texts{focusText(window, 0), focusText(window, 1)}));
}

// A focus gain while captured arms the recapture too: the next click inside is taken by it and does not
// reach the Mouse; the clicks after it do.
TEST_F(CursorStateTest, focusGainedWhileCapturedTakesTheNextClick) {
	tessary::windowFocusCallback(window, 1);
	EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_DISABLED);
	Callbacks armed = CAPTURED_CALLBACKS;
	armed.button = tessary::recaptureMouseCallback;
	expectCallbacks(window, armed);

	// Captured, the cursor is GLFW's virtual one; inside the window it is set in the middle.
	clickThroughInstalledCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
	expectCaptured(window);
	expectMouseSawNoButton();

	clickThroughInstalledCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
	EXPECT_TRUE(Mouse::getInstance()->leftJustPressed());
}

TEST_F(CursorStateTest, clicksAfterTheRecaptureReachTheMouse) {
	tessary::windowFocusCallback(window, 0);
	tessary::windowFocusCallback(window, 1);
	placeCursor(window, 300, 200);
	clickThroughInstalledCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
	expectCaptured(window);
	expectMouseSawNoButton();

	clickThroughInstalledCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
	clickThroughInstalledCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);

	EXPECT_TRUE(Mouse::getInstance()->leftJustReleased());
	EXPECT_TRUE(Mouse::getInstance()->leftJustPressed());
	EXPECT_EQ(Mouse::getInstance()->pressedButtons.count(GLFW_MOUSE_BUTTON_LEFT), 1u);
}

// Where the pointer is when a mouse-button event reaches the armed window, as a share of the window size
// plus pixels; the client area's bounds count as inside.
struct RecaptureCase {
	const char* name;
	double xShare, xPixels, yShare, yPixels;
	int button, action; // any button and action recaptures
	bool recaptures;
};

class RecaptureTest : public CursorStateTest, public ::testing::WithParamInterface<RecaptureCase> {};

TEST_P(RecaptureTest, recapturesOnlyInsideTheWindow) {
	const RecaptureCase& c = GetParam();
	tessary::windowFocusCallback(window, 0);
	tessary::windowFocusCallback(window, 1);
	placeCursor(window, c.xShare * width + c.xPixels, c.yShare * height + c.yPixels);

	clickThroughInstalledCallback(window, c.button, c.action);

	if(c.recaptures) {
		expectCaptured(window);
	} else {
		expectArmedFromReleased(window);
	}
	expectMouseSawNoButton();
}

constexpr int LEFT = GLFW_MOUSE_BUTTON_LEFT;

INSTANTIATE_TEST_SUITE_P(
    Cursor, RecaptureTest,
    ::testing::Values(RecaptureCase{"inside", 0, 300, 0, 200, LEFT, GLFW_PRESS, true},
                      RecaptureCase{"topLeftCorner", 0, 0, 0, 0, LEFT, GLFW_PRESS, true},
                      RecaptureCase{"bottomRightBound", 1, 0, 1, 0, LEFT, GLFW_PRESS, true},
                      RecaptureCase{"rightButtonRelease", 0.5, 0, 0.5, 0, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, true},
                      RecaptureCase{"leftOfTheWindow", 0, -5, 0, 100, LEFT, GLFW_PRESS, false},
                      RecaptureCase{"aboveTheWindow", 0, 100, 0, -5, LEFT, GLFW_PRESS, false},
                      RecaptureCase{"aboveAndLeft", 0, -5, 0, -5, LEFT, GLFW_PRESS, false},
                      RecaptureCase{"rightOfTheWindow", 1, 5, 0, 100, LEFT, GLFW_PRESS, false},
                      RecaptureCase{"belowTheWindow", 0, 100, 1, 5, LEFT, GLFW_PRESS, false}),
    [](const ::testing::TestParamInfo<RecaptureCase>& info) { return std::string(info.param.name); });

// Real X input through GLFW's event polling: focus changes made by the X server, clicks and keys by xdotool.
class RealInputTest : public CursorStateTest {
protected:
	// Polls window events until the condition holds; false when the time runs out.
	template<typename Condition>
	static bool pollUntil(Condition done, double seconds = 5) {
		const double deadline = glfwGetTime() + seconds;
		while(!done()) {
			if(glfwGetTime() > deadline) {
				return false;
			}
			glfwWaitEventsTimeout(0.02);
		}
		return true;
	}

	static void xdotool(const std::string& arguments) {
		ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
	}

	bool armed() const { return installedCallbacks(window).button == tessary::recaptureMouseCallback; }
};

TEST_F(RealInputTest, focusLossAndRecaptureByRealEvents) {
	// Whatever focus events the window's creation brought (without a window manager the X server may report a
	// loss and a gain), they end armed.
	ASSERT_TRUE(pollUntil([&] { return armed(); }));
	Keyboard* keyboard = Keyboard::getInstance();
	Mouse* mouse = Mouse::getInstance();

	// Another window takes the focus: the cursor is released.
	GLFWwindow* other = glfwCreateWindow(200, 100, "other", nullptr, nullptr);
	ASSERT_NE(other, nullptr);
	glfwFocusWindow(other);
	ASSERT_TRUE(pollUntil([&] { return installedCallbacks(window).button == nullptr; }));
	expectReleased(window);

	// Focus back: armed, and keys still do nothing.
	glfwFocusWindow(window);
	ASSERT_TRUE(pollUntil([&] { return armed(); }));
	expectArmedFromReleased(window);
	xdotool("key a");
	pollUntil([] { return false; }, 0.3);
	EXPECT_FALSE(keyboard->keyJustUp(GLFW_KEY_A));

	// A real press inside recaptures and is not seen by the Mouse. (Its release comes after the recapture
	// has put the Mouse's own callback back, so the Mouse does get that.)
	placeCursor(window, 300, 200);
	xdotool("mousedown 1");
	ASSERT_TRUE(pollUntil([&] { return !armed(); }));
	expectCaptured(window);
	expectMouseSawNoButton();
	xdotool("mouseup 1");
	pollUntil([] { return false; }, 0.3);
	mouse->update(); // end of the step

	// The next click and keys are seen.
	xdotool("click 1");
	EXPECT_TRUE(pollUntil([&] { return mouse->leftJustReleased(); }));
	xdotool("key a");
	EXPECT_TRUE(pollUntil([&] { return keyboard->keyJustUp(GLFW_KEY_A); }));

	glfwDestroyWindow(other);
}

// A key and a button held while the focus goes to another window, and let go there: GLFW's releases for
// them come after the focus callback has removed the input callbacks, so the engine lets them go itself.
TEST_F(RealInputTest, whatIsHeldWhenFocusIsLostIsReleased) {
	Keyboard* keyboard = Keyboard::getInstance();
	Mouse* mouse = Mouse::getInstance();
	GLFWwindow* other = glfwCreateWindow(200, 100, "other", nullptr, nullptr);
	ASSERT_NE(other, nullptr);
	struct Cleanup {
		GLFWwindow* other;
		~Cleanup() {
			// Never leave the shared test screen with a key or button down.
			std::system("xdotool keyup Left keyup Right mouseup 3");
			glfwDestroyWindow(other);
		}
	} cleanup{other};

	// Captured through real events first: a loss, a gain, a click inside.
	auto focusAndRecapture = [&] {
		glfwFocusWindow(other);
		ASSERT_TRUE(pollUntil([&] { return installedCallbacks(window).button == nullptr; }));
		glfwFocusWindow(window);
		ASSERT_TRUE(pollUntil([&] { return armed(); }));
		placeCursor(window, 300, 200);
		xdotool("click 1");
		ASSERT_TRUE(pollUntil([&] { return !armed(); }));
		pollUntil([] { return false; }, 0.3);
		keyboard->update();
		mouse->update();
	};
	ASSERT_NO_FATAL_FAILURE(focusAndRecapture());

	xdotool("keydown Left mousedown 3");
	ASSERT_TRUE(pollUntil([&] {
		return keyboard->keyDown(GLFW_KEY_LEFT) && mouse->pressedButtons.count(GLFW_MOUSE_BUTTON_RIGHT) == 1;
	}));
	keyboard->update(); // end of the step that saw the presses
	mouse->update();

	glfwFocusWindow(other);
	ASSERT_TRUE(pollUntil([&] { return installedCallbacks(window).button == nullptr; }));
	EXPECT_FALSE(keyboard->keyDown(GLFW_KEY_LEFT));
	EXPECT_TRUE(keyboard->keyJustUp(GLFW_KEY_LEFT));
	EXPECT_FALSE(keyboard->keyJustDown(GLFW_KEY_LEFT));
	EXPECT_TRUE(mouse->pressedButtons.empty());
	EXPECT_EQ(mouse->justReleasedButtons.count(GLFW_MOUSE_BUTTON_RIGHT), 1u);
	xdotool("keyup Left mouseup 3"); // let go while the other window has the focus
	pollUntil([] { return false; }, 0.3);

	// Back and recaptured: Left is not down, and Right alone pushes the other way.
	ASSERT_NO_FATAL_FAILURE(focusAndRecapture());
	xdotool("keydown Right");
	ASSERT_TRUE(pollUntil([&] { return keyboard->keyDown(GLFW_KEY_RIGHT); }));
	EXPECT_FALSE(keyboard->keyDown(GLFW_KEY_LEFT));
	EXPECT_TRUE(mouse->pressedButtons.empty());
	xdotool("keyup Right");
	EXPECT_TRUE(pollUntil([&] { return !keyboard->keyDown(GLFW_KEY_RIGHT); }));
}

} // namespace
