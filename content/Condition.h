#pragma once

// A condition a dialogue entry declares: which variable of which object it tests. Made by type through
// create; "equality" is the one type. Owns only its texts.

#include "core/NodeContent.h"

#include <json/json.h>

#include <string>

class Scenario;

class Condition : public NodeContent {
public:
	std::string target;   // "target", "NO_TARGET" when absent
	std::string variable; // "variable", "NO_VARIABLE" when absent
	Scenario* scenario;   // set by create; not owned

	explicit Condition(Json::Value json);

	virtual bool evaluate() = 0;

	// A new condition of the object's "type" (only "equality", exactly); any other type, an absent one
	// included, makes nothing and throws the text "invalid trigger type" (a const char*).
	static Condition* create(Json::Value json, Scenario* scenario);
};
