// Conversations, their dialogue entries and options read from JSON: defaults for absent, null and typed
// values, lines in order, trigger events and conditions, and what a refused condition or a malformed
// structure leaves behind (nothing: the sanitizer run fails on a leak).

#include "content/Condition.h"
#include "content/ConditionEquality.h"
#include "content/Conversation.h"
#include "content/Dialogue.h"
#include "content/Option.h"
#include "core/Event.h"

#include "support/JsonText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

Scenario* const SOME_SCENARIO = reinterpret_cast<Scenario*>(0x1234);

// The text a constructor throws as a plain character pointer, or "" when it throws nothing.
std::string thrownText(const std::function<void()>& build) {
	try {
		build();
	} catch(const char* text) {
		return text;
	}
	return "";
}

} // namespace

TEST(Conversation, anObjectWithoutKeysHasNoEntriesNoOptionsAndTheDefaultId) {
	Conversation conversation(parseJson("{}"), SOME_SCENARIO);
	EXPECT_EQ(conversation.id, "NO_ID");
	EXPECT_EQ(conversation.currentDialogue, -1);
	EXPECT_TRUE(conversation.dialogue.empty());
	EXPECT_TRUE(conversation.options.empty());
	EXPECT_EQ(conversation.scenario, SOME_SCENARIO);
}

// Every text key: absent gives the default, null the empty text, numbers and booleans their text form.
TEST(Conversation, textKeysTakeDefaultsNullAndTypedValues) {
	struct Case {
		const char* json;
		std::function<std::string(const Conversation&)> read;
		const char* expected;
	};
	auto id = [](const Conversation& c) { return c.id; };
	auto speaker = [](const Conversation& c) { return c.dialogue.at(0)->speaker; };
	auto label = [](const Conversation& c) { return c.options.at(0)->label; };
	auto convoId = [](const Conversation& c) { return c.options.at(0)->convoId; };
	const Case cases[] = {
		{R"({"id": "intro"})", id, "intro"},
		{R"({"id": null})", id, ""},
		{R"({"id": 12})", id, "12"},
		{R"({"id": true})", id, "true"},
		{R"({"dialogue": [{}]})", speaker, "NO_SPEAKER_DEFINED"},
		{R"({"dialogue": [{"speaker": null}]})", speaker, ""},
		{R"({"dialogue": [{"speaker": "Ada"}]})", speaker, "Ada"},
		{R"({"options": [{}]})", label, ""},
		{R"({"options": [{}]})", convoId, "END"},
		{R"({"options": [{"label": "Leave", "convoId": "bye"}]})", label, "Leave"},
		{R"({"options": [{"label": "Leave", "convoId": "bye"}]})", convoId, "bye"},
		{R"({"options": [{"convoId": false}]})", convoId, "false"},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.json);
		Conversation conversation(parseJson(c.json), SOME_SCENARIO);
		EXPECT_EQ(c.read(conversation), c.expected);
	}
}

TEST(Conversation, entriesAndOptionsKeepFileOrder) {
	Conversation conversation(parseJson(R"({
		"id": "intro",
		"dialogue": [{"speaker": "first"}, {"speaker": "second"}, {"speaker": "third"}],
		"options": [{"label": "a"}, {"label": "b"}]
	})"), SOME_SCENARIO);
	ASSERT_EQ(conversation.dialogue.size(), 3u);
	EXPECT_EQ(conversation.dialogue[0]->speaker, "first");
	EXPECT_EQ(conversation.dialogue[1]->speaker, "second");
	EXPECT_EQ(conversation.dialogue[2]->speaker, "third");
	EXPECT_EQ(conversation.dialogue[2]->scenario, SOME_SCENARIO);
	ASSERT_EQ(conversation.options.size(), 2u);
	EXPECT_EQ(conversation.options[0]->label, "a");
	EXPECT_EQ(conversation.options[1]->label, "b");
}

TEST(Dialogue, linesAreReadInOrderAsText) {
	struct Case {
		const char* json;
		std::vector<std::string> expected;
	};
	const Case cases[] = {
		{R"({"text": ["Hello.", "Goodbye."]})", {"Hello.", "Goodbye."}},
		{R"({"text": ["one", 2, null, true, 2.5]})", {"one", "2", "", "true", "2.5"}},
		// An object in place of the array gives its member values in the library's member order.
		{R"({"text": {"b": "second", "a": "first"}})", {"first", "second"}},
		{R"({"text": "not a list"})", {}},
		{R"({})", {}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.json);
		Dialogue dialogue(parseJson(c.json), SOME_SCENARIO);
		EXPECT_EQ(dialogue.text, c.expected);
		EXPECT_EQ(dialogue.currentText, -1);
	}
}

TEST(Dialogue, triggersAndConditionsAreKeptAsRead) {
	Dialogue dialogue(parseJson(R"({
		"triggers": [
			{"type": "openDoor", "args": {"door": {"value": "north"}, "speed": {"value": 2.5}}},
			{"type": "wave"}
		],
		"conditions": [
			{"type": "equality", "target": "player", "variable": "coins", "value": "3"}
		]
	})"), SOME_SCENARIO);
	ASSERT_EQ(dialogue.triggers.size(), 2u);
	EXPECT_EQ(dialogue.triggers[0]->tag, "openDoor");
	EXPECT_EQ(dialogue.triggers[0]->stringData.at("door"), "north");
	EXPECT_FLOAT_EQ(dialogue.triggers[0]->floatData.at("speed"), 2.5f);
	EXPECT_EQ(dialogue.triggers[1]->tag, "wave");
	ASSERT_EQ(dialogue.conditions.size(), 1u);
	auto* condition = dynamic_cast<ConditionEquality*>(dialogue.conditions[0]);
	ASSERT_NE(condition, nullptr);
	EXPECT_EQ(condition->target, "player");
	EXPECT_EQ(condition->variable, "coins");
	EXPECT_EQ(condition->value, "3");
	EXPECT_EQ(condition->scenario, SOME_SCENARIO);
}

// A refused condition after lines, triggers and good conditions: the text passes out, and everything that
// was built on the way is freed (a leak fails the sanitizer run).
TEST(Dialogue, aRefusedConditionPassesOutAndLeavesNothingBehind) {
	Json::Value json = parseJson(R"({
		"text": ["line"],
		"triggers": [{"type": "a"}, {"type": "b"}],
		"conditions": [{"type": "equality"}, {"type": "nope"}]
	})");
	EXPECT_EQ(thrownText([&] { Dialogue dialogue(json, SOME_SCENARIO); }), "invalid trigger type");
}

TEST(Conversation, aRefusedConditionInALaterEntryPassesOutAndLeavesNothingBehind) {
	Json::Value json = parseJson(R"({
		"dialogue": [
			{"triggers": [{"type": "a"}], "conditions": [{"type": "equality"}]},
			{"conditions": [{"variable": "no type"}]}
		],
		"options": [{"label": "never read"}]
	})");
	EXPECT_EQ(thrownText([&] { Conversation conversation(json, SOME_SCENARIO); }), "invalid trigger type");
}

TEST(Conversation, aMalformedStructurePassesTheLibrarysErrorOutAndLeavesNothingBehind) {
	const char* cases[] = {
		// An object with members in place of the options array fails at the first index.
		R"({"dialogue": [{"text": ["kept until the error"]}], "options": {"a": {}}})",
		// A trigger that is not an object.
		R"({"dialogue": [{"triggers": [{"type": "a"}, 5]}]})",
		// A line that cannot be turned into text.
		R"({"dialogue": [{"text": [["nested"]]}]})",
		// A condition whose target cannot be turned into text, after a trigger and a good condition.
		R"({"dialogue": [{"triggers": [{"type": "a"}],
			"conditions": [{"type": "equality"}, {"type": "equality", "target": [1]}]}]})",
	};
	for(const char* text : cases) {
		SCOPED_TRACE(text);
		Json::Value json = parseJson(text);
		EXPECT_THROW(Conversation(json, SOME_SCENARIO), Json::LogicError);
	}
}
