#include "core/FileUtils.h"

#include "core/Log.h"

#include <json/json.h>

#include <fstream>
#include <memory>
#include <sstream>

std::string FileUtils::readFile(const std::string& path) {
	std::ifstream in(path);
	if(!in) {
		Log::error("File \"" + path + "\" could not be opened for reading.");
		return "";
	}
	Log::info("File \"" + path + "\" opened for reading.");
	std::ostringstream content;
	content << in.rdbuf();
	in.close();
	Log::info("File \"" + path + "\" read.");
	return content.str();
}

bool FileUtils::fileExists(const std::string& path) {
	std::ifstream in(path);
	return static_cast<bool>(in);
}

bool FileUtils::createFileIfNotExists(const std::string& path) {
	if(fileExists(path)) {
		return true;
	}
	std::ofstream out(path);
	if(!out) {
		Log::error("File \"" + path + "\" could not be created.");
		return false;
	}
	out.close();
	return true;
}

bool FileUtils::parseJson(const std::string& text, Json::Value* value, std::string* errors) {
	Json::CharReaderBuilder builder;
	std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	// The reader refuses text nested deeper than its stack limit by throwing instead of returning false;
	// such text is as unreadable as any other, and whatever was read of it is dropped.
	try {
		return reader->parse(text.data(), text.data() + text.size(), value, errors);
	} catch(const Json::Exception& e) {
		*value = Json::Value();
		*errors = e.what();
		return false;
	}
}
