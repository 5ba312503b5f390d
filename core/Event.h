#pragma once

// One event: a type tag plus named text, float and integer arguments. Events live on the heap; the manager
// whose queue an event is appended to owns it from then on and deletes it after delivery. Events can also be
// read from their JSON form ({"type": ..., "args": {name: {"value": number or text}}}).

#include "core/Node.h"

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tessary {

class Event : public Node {
public:
	std::map<std::string, std::string> stringData; // text arguments by name
	std::map<std::string, float> floatData;        // numeric arguments by name; every JSON number lands here
	std::map<std::string, int32_t> intData;        // integer arguments by name; never filled from JSON
	std::string tag;                               // the event's type, matched byte for byte against listener types

	explicit Event(const char* type);
	explicit Event(std::string type);
	// Reads {"type", "args"}; numbers become floats, texts become text arguments, anything else is skipped.
	// Throws Json::LogicError when the value (or "args", or an argument entry) is neither an object nor null.
	explicit Event(Json::Value json);

	void setStringData(std::string key, std::string value);
	void setFloatData(std::string key, float value);
	// 0 when the key is absent; never inserts it.
	float getFloatData(std::string key) const;
};

// A listener receives the event being delivered; the pointer is valid only during the call.
using Listener = std::function<void(Event*)>;

} // namespace tessary
