#pragma once

// One entry of a conversation: who speaks, the lines, and the trigger events and conditions the entry
// declares. Owns its events and conditions.

#include "core/NodeContent.h"

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tessary {
class Event;
}
class Condition;
class Scenario;

class Dialogue : public NodeContent {
public:
	std::string speaker;                    // "speaker", "NO_SPEAKER_DEFINED" when absent
	std::vector<std::string> text;          // the lines, in file order
	int32_t currentText;                    // index of the current line; -1 for none
	std::vector<tessary::Event*> triggers;  // owned: deleted last first by the destructor; never queued
	std::vector<Condition*> conditions;     // owned: deleted last first by the destructor
	Scenario* scenario;                     // not owned

	// Throws "invalid trigger type" (a const char*) for a condition of an unknown type, and the JSON
	// library's errors for a malformed structure; whatever was built by then is freed first.
	Dialogue(Json::Value json, Scenario* scenario);
	~Dialogue() override;
	Dialogue(const Dialogue&) = delete;
	Dialogue& operator=(const Dialogue&) = delete;

private:
	void freeOwned();
};
