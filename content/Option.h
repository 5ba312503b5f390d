#pragma once

// One choice offered at the end of a conversation: its text and the id of the conversation it leads to.

#include "core/NodeContent.h"

#include <json/json.h>

#include <string>

class Option : public NodeContent {
public:
	std::string label;   // "label", empty when absent
	std::string convoId; // "convoId", "END" when absent

	explicit Option(Json::Value json);
};
