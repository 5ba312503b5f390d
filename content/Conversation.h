#pragma once

// A conversation read from a conversation asset's JSON object: an id, the dialogue entries in file order
// and the options offered. Owns its entries and options. Nothing plays it.

#include "core/NodeContent.h"

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

class Dialogue;
class Option;
class Scenario;

class Conversation : public NodeContent {
public:
	int32_t currentDialogue;       // index of the current entry; -1 for none
	Scenario* scenario;            // not owned
	std::vector<Option*> options;  // owned: deleted by the destructor after the entries
	std::string id;                // "id", "NO_ID" when absent
	std::vector<Dialogue*> dialogue; // owned: deleted last first by the destructor

	// All entries are read before any option. Throws "invalid trigger type" (a const char*) and the JSON
	// library's errors as Dialogue does; whatever was built by then is freed first.
	Conversation(Json::Value json, Scenario* scenario);
	~Conversation() override;
	Conversation(const Conversation&) = delete;
	Conversation& operator=(const Conversation&) = delete;

private:
	void freeOwned();
};
