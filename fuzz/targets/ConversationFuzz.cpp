// Conversation objects from arbitrary JSON, as a conversation asset builds them: either the conversation is
// built, or it is refused with the JSON library's error or "invalid trigger type" after freeing whatever it
// had built (the leak checker sees the rest).

#include "FuzzSupport.h"

#include "content/Conversation.h"
#include "content/Dialogue.h"

#include "core/FileUtils.h"

#include <json/json.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	Json::Value json;
	std::string errors;
	if(!FileUtils::parseJson(std::string(reinterpret_cast<const char*>(data), size), &json, &errors)) {
		return 0;
	}
	try {
		Conversation conversation(json, nullptr);
		if(json.isObject() && !json.isMember("id") && conversation.id != "NO_ID") {
			fuzz::fail("a conversation without \"id\" is not \"NO_ID\"");
		}
		for(Dialogue* entry : conversation.dialogue) {
			if(entry == nullptr) {
				fuzz::fail("a null dialogue entry");
			}
		}
	} catch(const Json::Exception&) {
	} catch(const char* refusal) {
		if(std::strcmp(refusal, "invalid trigger type") != 0) {
			fuzz::fail(std::string("unexpected refusal: ") + refusal);
		}
	}
	return 0;
}
