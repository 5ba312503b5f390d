/*
 * Reads the text lines, trigger events and conditions from their arrays. The lines are plain
 * strings, so freeOwned releases only the events and conditions.
 */
#include "content/Dialogue.h"

#include "content/Condition.h"
#include "core/Event.h"

Dialogue::Dialogue(Json::Value json, Scenario* scenario) :
	speaker(json.get("speaker", "NO_SPEAKER_DEFINED").asString()), currentText(-1), scenario(scenario) {
	// A constructor that throws runs no destructor, so what was built so far is freed here.
	try {
		// An absent key is a null value, which iterates nothing.
		for(const Json::Value& line : json["text"]) {
			text.push_back(line.asString());
		}
		for(const Json::Value& trigger : json["triggers"]) {
			triggers.push_back(new tessary::Event(trigger));
		}
		for(const Json::Value& condition : json["conditions"]) {
			// Condition::create throws for an unknown type; the catch then frees the events and
			// conditions already pushed.
			conditions.push_back(Condition::create(condition, scenario));
		}
	} catch(...) {
		freeOwned();
		throw;
	}
}

Dialogue::~Dialogue() {
	freeOwned();
}

void Dialogue::freeOwned() {
	while(!triggers.empty()) {
		delete triggers.back();
		triggers.pop_back();
	}
	while(!conditions.empty()) {
		delete conditions.back();
		conditions.pop_back();
	}
}
