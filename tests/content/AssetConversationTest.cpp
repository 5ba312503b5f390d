// Conversation assets: the asset's own object read into its conversation, load and unload as a flag, and
// the conversation's refusals passing out of the factory.

#include "content/AssetConversation.h"

#include "content/Asset.h"
#include "content/Conversation.h"
#include "content/Dialogue.h"
#include "support/JsonText.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The tests only compare this pointer with the one the asset and its conversation keep.
Scenario* const SOME_SCENARIO = reinterpret_cast<Scenario*>(0x1234);

} // namespace

TEST(AssetConversation, theAssetsObjectBecomesItsConversation) {
	LogCapture log;
	std::unique_ptr<Asset> asset(Asset::create(parseJson(R"({
		"type": "conversation", "id": "intro",
		"dialogue": [{"speaker": "Ada", "text": ["Hi."]}],
		"options": [{"label": "Bye", "convoId": "end"}]
	})"), SOME_SCENARIO));
	auto* conversationAsset = dynamic_cast<AssetConversation*>(asset.get());
	ASSERT_NE(conversationAsset, nullptr);
	Conversation* conversation = conversationAsset->conversation;
	EXPECT_EQ(conversation->id, "intro");
	// The scenario handed to Asset::create reaches the conversation unchanged.
	EXPECT_EQ(conversation->scenario, SOME_SCENARIO);
	ASSERT_EQ(conversation->dialogue.size(), 1u);
	EXPECT_EQ(conversation->dialogue[0]->speaker, "Ada");
	EXPECT_EQ(conversation->options.size(), 1u);
	// No file: nothing is warned about.
	EXPECT_TRUE(log.messages.empty());

	asset->load();
	EXPECT_TRUE(asset->loaded);
	asset->unload();
	EXPECT_FALSE(asset->loaded);
}

TEST(AssetConversation, aRefusedConditionPassesOutOfTheFactoryAndLeavesNothingBehind) {
	// A condition of type "other" is refused, and the refusal comes out as the C string caught
	// below.
	Json::Value json = parseJson(R"({"type": "conversation", "dialogue": [{"conditions": [{"type": "other"}]}]})");
	const char* thrown = nullptr;
	try {
		// If create throws, the delete never runs, so nothing from this asset is left for the test
		// to free.
		delete Asset::create(json, SOME_SCENARIO);
	} catch(const char* text) {
		thrown = text;
	}
	ASSERT_NE(thrown, nullptr);
	EXPECT_STREQ(thrown, "invalid trigger type");
}
