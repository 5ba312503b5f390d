#include "core/Config.h"

#include "core/FileUtils.h"
#include "core/Log.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <json/json.h>

#include <cmath>
#include <filesystem>
#include <fstream>

bool Config::fullscreen = false;
int Config::resolutionX = 0;
int Config::resolutionY = 0;
double Config::fps = 0;

namespace {

// Reads one member through the JSON library's get-with-default and conversion. A member whose type the
// conversion refuses (a text for a number, an array for an object, a root that is not an object) is
// reported and leaves the default in place instead of ending the program.
template<typename T, typename Convert>
T readMember(const Json::Value& object, const char* key, const char* name, T fallback, Convert convert) {
	try {
		return convert(object.get(key, Json::Value(fallback)));
	} catch(const Json::Exception& e) {
		Log::error(std::string("Config value \"") + name + "\" could not be read (" + e.what() +
		           "); the default is used.");
		return fallback;
	}
}

} // namespace

void Config::load(const std::string& path) {
	int defaultWidth = 0;
	int defaultHeight = 0;
	if(GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
		if(const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
			defaultWidth = static_cast<int>(mode->width * 0.9);
			defaultHeight = static_cast<int>(mode->height * 0.9);
		}
	}

	// Start from the defaults so that a file that cannot be read, or a member that cannot be converted,
	// still gives a window that can be made and a loop that steps.
	fullscreen = false;
	resolutionX = defaultWidth;
	resolutionY = defaultHeight;
	fps = DEFAULT_FPS;

	// Only a file that is certainly absent is written with the defaults. One that exists but cannot be
	// opened (permissions), or whose folder cannot be searched, is left exactly as it is.
	std::error_code statusError;
	bool absent = !std::filesystem::exists(path, statusError) && !statusError;
	if(absent) {
		save(path);
		FileUtils::createFileIfNotExists(path);
	} else if(!FileUtils::fileExists(path)) {
		Log::error("Config file \"" + path + "\" exists but could not be read; the defaults are used and the file is left as it is.");
		return;
	}
	std::string text = FileUtils::readFile(path);

	Json::Value root;
	std::string errors;
	if(!FileUtils::parseJson(text, &root, &errors)) {
		Log::error("JSON parse failed: " + errors);
		return;
	}

	fullscreen = readMember(root, "fullscreen", "fullscreen", false, [](const Json::Value& v) { return v.asBool(); });
	Json::Value resolution =
	    readMember(root, "resolution", "resolution", Json::Value(Json::objectValue), [](const Json::Value& v) { return v; });
	auto asInt = [](const Json::Value& v) { return v.asInt(); };
	resolutionY = readMember(resolution, "y", "resolution.y", defaultHeight, asInt);
	resolutionX = readMember(resolution, "x", "resolution.x", defaultWidth, asInt);
	fps = readMember(root, "fps", "fps", DEFAULT_FPS, [](const Json::Value& v) { return v.asDouble(); });

	// A size of zero or below would refuse the window, a rate below one step a second stalls the loop:
	// fall back per value.
	if(resolutionX <= 0) {
		Log::error("Config value \"resolution.x\" must be above 0; the default is used.");
		resolutionX = defaultWidth;
	}
	if(resolutionY <= 0) {
		Log::error("Config value \"resolution.y\" must be above 0; the default is used.");
		resolutionY = defaultHeight;
	}
	// Input is polled only in steps, so a rate much below one a second leaves Escape and the close button
	// unanswered for that long.
	if(!(fps >= MIN_FPS) || !std::isfinite(fps)) {
		Log::error("Config value \"fps\" must be a finite number of at least 1; the default is used.");
		fps = DEFAULT_FPS;
	}
}

void Config::save(const std::string& path) {
	Json::Value root(Json::objectValue);
	root["fullscreen"] = fullscreen;
	root["resolution"]["x"] = resolutionX;
	root["resolution"]["y"] = resolutionY;
	root["fps"] = fps;

	Json::StreamWriterBuilder builder; // tab indentation, members in key order
	std::ofstream out(path, std::ios::out | std::ios::trunc);
	out << Json::writeString(builder, root);
}
