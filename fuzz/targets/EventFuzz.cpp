// Events read from arbitrary JSON, then queued and delivered: the reader either builds an event or raises
// the JSON library's error (the documented refusal of values of the wrong kind), and a built event is
// delivered once to its listener and deleted by its manager.

#include "FuzzSupport.h"

#include "core/Event.h"
#include "core/EventManager.h"

#include "core/FileUtils.h"

#include <json/json.h>


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	Json::Value json;
	std::string errors;
	if(!FileUtils::parseJson(std::string(reinterpret_cast<const char*>(data), size), &json, &errors)) {
		return 0;
	}

	tessary::Event* event = nullptr;
	try {
		event = new tessary::Event(json);
	} catch(const Json::Exception&) {
		return 0;
	}
	if(!event->intData.empty()) {
		fuzz::fail("integer arguments filled from JSON");
	}

	tessary::EventManager manager;
	const std::string tag = event->tag;
	int calls = 0;
	manager.addEventListener(tag, [&](tessary::Event* delivered) {
		++calls;
		// Reading every argument through the accessor must not insert keys.
		const size_t before = delivered->floatData.size();
		for(const auto& entry : delivered->stringData) {
			delivered->getFloatData(entry.first);
		}
		if(delivered->floatData.size() != before) {
			fuzz::fail("getFloatData inserted a key");
		}
	});
	manager.events.push(event); // the manager owns it from here
	manager.update(nullptr);
	if(calls != 1 || !manager.events.empty()) {
		fuzz::fail("event not delivered exactly once");
	}
	return 0;
}
