#include "core/Tessary.h"

#include "audio/NodeOpenAL.h"
#include "core/Config.h"
#include "core/Keyboard.h"
#include "core/Log.h"
#include "core/Mouse.h"
#include "core/Transform.h"
#include "ui/NodeUI.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace tessary {

GLFWwindow* window = nullptr;
std::string title = "Vantor2";
FT_Library freetypeLibrary = nullptr;

namespace {

void installInputCallbacks(GLFWwindow* w) {
	glfwSetKeyCallback(w, keyCallback);
	glfwSetMouseButtonCallback(w, mouseButtonCallback);
	glfwSetCursorPosCallback(w, mousePositionCallback);
	glfwSetScrollCallback(w, mouseScrollCallback);
}

void removeInputCallbacks(GLFWwindow* w) {
	glfwSetKeyCallback(w, nullptr);
	glfwSetMouseButtonCallback(w, nullptr);
	glfwSetCursorPosCallback(w, nullptr);
	glfwSetScrollCallback(w, nullptr);
}

// Every key and button still held goes up, as if released in the next update.
void releaseHeldInput() {
	Keyboard* keyboard = Keyboard::getInstance();
	const auto heldKeys = keyboard->pressedKeys; // the listener erases from the set
	for(const auto& key : heldKeys) {
		keyboard->keyUpListener(key.first);
	}
	Mouse* mouse = Mouse::getInstance();
	const auto heldButtons = mouse->pressedButtons;
	for(const auto& button : heldButtons) {
		mouse->mouseUpListener(button.first);
	}
}

} // namespace

void initialize(const std::string& windowTitle) {
	// Existing folders and failures are fine: whoever writes into them reports its own failure.
	for(const char* folder : {"data", "data/screenshots", "data/images"}) {
		mkdir(folder, 0777);
	}
	title = windowTitle;

	glfwSetErrorCallback(errorCallback);
	if(!glfwInit()) {
		std::exit(1);
	}
	Config::load("data/config.json");
	window = createWindow();
	glfwMakeContextCurrent(window);

	glewExperimental = GL_TRUE;
	GLenum glewError = glewInit();
	if(glewError != GLEW_OK) {
		std::cerr << "ERROR: " << glewGetErrorString(glewError) << std::endl;
		std::abort();
	}
	if(FT_Init_FreeType(&freetypeLibrary) != 0) {
		std::cerr << "Couldn't initialize FreeType library\n" << std::flush;
		std::abort();
	}

	int width = 0;
	int height = 0;
	glfwGetWindowSize(window, &width, &height);
	glfwSetCursorPos(window, width / 2, height / 2);
	Log::info("*** Tessary Initialization ***");
}

GLFWwindow* createWindow() {
	GLFWmonitor* primary = glfwGetPrimaryMonitor();
	GLFWmonitor* monitor = Config::fullscreen ? primary : nullptr;
	// A window far larger than the screen is refused by X or makes a drawable the GL cannot keep up with:
	// neither side is made larger than the primary monitor's current video mode. The record keeps what the
	// file says.
	int width = Config::resolutionX;
	int height = Config::resolutionY;
	if(primary != nullptr) {
		if(const GLFWvidmode* mode = glfwGetVideoMode(primary)) {
			width = std::min(width, mode->width);
			height = std::min(height, mode->height);
		}
	}
	GLFWwindow* w = glfwCreateWindow(width, height, title.c_str(), monitor, nullptr);
	if(w == nullptr) {
		glfwTerminate();
		throw std::runtime_error("some sort of window error?");
	}
	if(!Config::fullscreen) {
		glfwSetWindowPos(w, 10, 50);
	}
	glfwSetInputMode(w, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
	installInputCallbacks(w);
	glfwSetWindowFocusCallback(w, windowFocusCallback);
	return w;
}

void destruct() {
	// GL objects made in this context die with it; free them while it is still current.
	Transform::releaseIndicatorStatics();
	NodeUI::releaseBackgroundShader();
	removeInputCallbacks(window);
	glfwSetWindowFocusCallback(window, nullptr);
	glfwDestroyWindow(window);
	window = nullptr;
	glfwTerminate();
	FT_Done_FreeType(freetypeLibrary);
	freetypeLibrary = nullptr;
	NodeOpenAL::closeOpenAL();
	Log::info("*** Tessary Destruction ***");
}

// One description a line, so that two errors never run together.
void errorCallback(int, const char* description) {
	std::cerr << description << '\n';
}

void keyCallback(GLFWwindow*, int key, int, int action, int mods) {
	Keyboard* keyboard = Keyboard::getInstance();
	keyboard->shift = (mods & GLFW_MOD_SHIFT) != 0;
	keyboard->control = (mods & GLFW_MOD_CONTROL) != 0;
	keyboard->alt = (mods & GLFW_MOD_ALT) != 0;
	keyboard->super = (mods & GLFW_MOD_SUPER) != 0;
	if(action == GLFW_PRESS) {
		keyboard->keyDownListener(key);
	} else if(action == GLFW_RELEASE) {
		keyboard->keyUpListener(key);
	}
}

void mouseButtonCallback(GLFWwindow*, int button, int action, int) {
	if(action == GLFW_PRESS) {
		Mouse::getInstance()->mouseDownListener(button);
	} else if(action == GLFW_RELEASE) {
		Mouse::getInstance()->mouseUpListener(button);
	}
}

void mousePositionCallback(GLFWwindow*, double x, double y) {
	int width = 0;
	int height = 0;
	glfwGetWindowSize(window, &width, &height);
	Mouse::getInstance()->mousePositionListener(x, static_cast<double>(height) - y);
}

void mouseScrollCallback(GLFWwindow*, double, double yOffset) {
	Mouse::getInstance()->scrollDelta = yOffset;
}

void windowFocusCallback(GLFWwindow* w, int focused) {
	std::ostringstream message;
	message << static_cast<const void*>(w) << " focused: " << focused;
	Log::info(message.str());
	if(focused == 1) {
		glfwSetMouseButtonCallback(w, recaptureMouseCallback);
	} else {
		glfwSetInputMode(w, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
		// GLFW sends the releases of what is still held only after this callback returns, and the callbacks
		// that would take them are gone by then: without this a key held across the loss stays down.
		releaseHeldInput();
		removeInputCallbacks(w);
		Mouse::getInstance()->active = false;
	}
}

void recaptureMouseCallback(GLFWwindow* w, int, int, int) {
	int width = 0;
	int height = 0;
	glfwGetWindowSize(w, &width, &height);
	double x = 0;
	double y = 0;
	glfwGetCursorPos(w, &x, &y);
	if(x < 0 || x > width || y < 0 || y > height) {
		return;
	}
	glfwSetInputMode(w, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
	installInputCallbacks(w);
	Mouse::getInstance()->active = true;
}

} // namespace tessary
