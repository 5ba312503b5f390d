/*
 * Stores the required value, which evaluate never reads.
 */
#include "content/ConditionEquality.h"

ConditionEquality::ConditionEquality(Json::Value json) :
	Condition(json), value(json.get("value", "NO_REQUIRED_VALUE").asString()) {}

bool ConditionEquality::evaluate() {
	return true;
}
