/*
 * The base constructor reads target and variable; create checks the type before building, so an
 * unknown type throws before anything is allocated.
 */
#include "content/Condition.h"

#include "content/ConditionEquality.h"

Condition::Condition(Json::Value json) :
	target(json.get("target", "NO_TARGET").asString()),
	variable(json.get("variable", "NO_VARIABLE").asString()),
	scenario(nullptr) {}

Condition* Condition::create(Json::Value json, Scenario* scenario) {
	std::string type = json.get("type", "NO_TYPE").asString();
	if(type != "equality") {
		throw "invalid trigger type";
	}
	Condition* condition = new ConditionEquality(json);
	// Set here because the constructors take only the JSON.
	condition->scenario = scenario;
	return condition;
}
