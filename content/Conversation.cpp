/*
 * Reads the "dialogue" and "options" arrays into owned lists. freeOwned empties both and serves
 * the destructor and the constructor's failure path alike.
 */
#include "content/Conversation.h"

#include "content/Dialogue.h"
#include "content/Option.h"

Conversation::Conversation(Json::Value json, Scenario* scenario) :
	currentDialogue(-1), scenario(scenario), id(json.get("id", "NO_ID").asString()) {
	// A constructor that throws runs no destructor, so what was built so far is freed here.
	try {
		// An absent key yields a null value of size 0, so no entries are read.
		const Json::Value& entries = json["dialogue"];
		for(Json::ArrayIndex i = 0; i < entries.size(); ++i) {
			dialogue.push_back(new Dialogue(entries[i], scenario));
		}
		const Json::Value& choices = json["options"];
		for(Json::ArrayIndex i = 0; i < choices.size(); ++i) {
			options.push_back(new Option(choices[i]));
		}
	} catch(...) {
		freeOwned();
		throw;
	}
}

Conversation::~Conversation() {
	freeOwned();
}

void Conversation::freeOwned() {
	// Each pointer is popped after its delete, so a second call finds empty lists.
	while(!dialogue.empty()) {
		delete dialogue.back();
		dialogue.pop_back();
	}
	while(!options.empty()) {
		delete options.back();
		options.pop_back();
	}
}
