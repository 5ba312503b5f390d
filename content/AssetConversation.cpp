/*
 * Builds the conversation in the member initializer, so anything it throws leaves the constructor
 * before the asset exists; the destructor deletes it.
 */
#include "content/AssetConversation.h"

#include "content/Conversation.h"

AssetConversation::AssetConversation(Json::Value json, Scenario* scenario) :
	Asset(json, scenario), conversation(new Conversation(json, scenario)) {}

AssetConversation::~AssetConversation() {
	delete conversation;
}

AssetConversation* AssetConversation::create(Json::Value json, Scenario* scenario) {
	return new AssetConversation(json, scenario);
}

void AssetConversation::load() {
	NodeLoadable::load();
}

void AssetConversation::unload() {
	NodeLoadable::unload();
}
