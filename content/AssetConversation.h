#pragma once

// Conversation asset ("conversation"): the asset's own JSON object read into a Conversation. No file; load
// and unload only switch the flag. Owns the conversation.

#include "content/Asset.h"

class Conversation;

class AssetConversation : public Asset {
public:
	Conversation* conversation; // deleted by the asset's destructor

	// Passes on "invalid trigger type" (a const char*) and JSON type errors of the conversation.
	AssetConversation(Json::Value json, Scenario* scenario);
	~AssetConversation() override;
	AssetConversation(const AssetConversation&) = delete;
	AssetConversation& operator=(const AssetConversation&) = delete;

	static AssetConversation* create(Json::Value json, Scenario* scenario);

	void load() override;
	void unload() override;
};
