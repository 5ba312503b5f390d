#include "core/Event.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace tessary {

namespace {
// Narrowing a double beyond the float range is undefined; such numbers become the infinity of their sign.
float toFloat(double number) {
	if(std::fabs(number) > FLT_MAX) {
		return static_cast<float>(std::copysign(HUGE_VAL, number));
	}
	return static_cast<float>(number);
}
} // namespace

Event::Event(const char* type) : tag(type) {}

Event::Event(std::string type) : tag(std::move(type)) {}

Event::Event(Json::Value json) {
	// get() with a default: an absent key takes the default, a null one reads as empty.
	tag = json.get("type", "").asString();

	const Json::Value args = json.get("args", Json::Value());
	for(const std::string& name : args.getMemberNames()) {
		const Json::Value value = args[name].get("value", Json::Value());
		if(value.isNumeric()) {
			setFloatData(name, toFloat(value.asDouble()));
		} else if(value.isString()) {
			setStringData(name, value.asString());
		}
		// Booleans, null, arrays, objects and entries without "value" carry nothing an event can hold.
	}
}

void Event::setStringData(std::string key, std::string value) {
	stringData[std::move(key)] = std::move(value);
}

void Event::setFloatData(std::string key, float value) {
	floatData[std::move(key)] = value;
}

float Event::getFloatData(std::string key) const {
	auto found = floatData.find(key);
	return found == floatData.end() ? 0.0f : found->second;
}

} // namespace tessary
