#pragma once

// The "equality" condition: the tested variable must hold a given value. Nothing keeps the variables
// conditions name, so evaluate always passes.

#include "content/Condition.h"

class ConditionEquality : public Condition {
public:
	std::string value; // "value", "NO_REQUIRED_VALUE" when absent

	explicit ConditionEquality(Json::Value json);

	bool evaluate() override;
};
