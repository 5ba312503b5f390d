#pragma once

// Brings the engine's process-wide runtime up and down: the folders it writes into, GLFW and its error
// reporting, the configuration, the one window with its OpenGL context, GLEW, the FreeType library, and
// the window callbacks that feed Keyboard and Mouse, including the cursor's release on focus loss and its
// recapture by a click inside the window.

#include <string>

struct GLFWwindow;
typedef struct FT_LibraryRec_* FT_Library;

namespace tessary {

extern GLFWwindow* window;         // the one window; owned here, destroyed by destruct()
extern std::string title;          // the window title, set by initialize()
extern FT_Library freetypeLibrary; // made by initialize(), freed by destruct()

// Start-up: folders, GLFW (exit status 1 on failure), "data/config.json", the window, GLEW, FreeType.
void initialize(const std::string& title);
// Makes the window from the configuration (no side larger than the primary monitor's current video mode),
// captures the cursor and installs the input callbacks.
GLFWwindow* createWindow();
// Shut-down: the shared GL objects made on first need (axis indicators, the UI background shader) freed,
// callbacks removed, window destroyed, GLFW and FreeType ended, the audio device closed if opened.
void destruct();

// GLFW callbacks.
void errorCallback(int error, const char* description);
void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
void mouseButtonCallback(GLFWwindow* window, int button, int action, int mods);
void mousePositionCallback(GLFWwindow* window, double x, double y);
void mouseScrollCallback(GLFWwindow* window, double xOffset, double yOffset);
// Focus lost releases the cursor and counts every key and button still held as released.
void windowFocusCallback(GLFWwindow* window, int focused);
// Installed as the mouse-button callback when focus returns: a click inside the window captures the cursor.
void recaptureMouseCallback(GLFWwindow* window, int button, int action, int mods);

} // namespace tessary
