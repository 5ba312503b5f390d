// Conditions made by type: "equality" only, with its text defaults; every other type is refused with the
// thrown text "invalid trigger type".

#include "content/Condition.h"
#include "content/ConditionEquality.h"

#include "support/JsonText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Stands in for a scenario: conditions only keep the pointer.
Scenario* const SOME_SCENARIO = reinterpret_cast<Scenario*>(0x1234);

} // namespace

TEST(Condition, equalityReadsItsTextsAndKeepsTheScenario) {
	struct Case {
		const char* json;
		const char* target;
		const char* variable;
		const char* value;
	};
	const Case cases[] = {
		{R"({"type": "equality", "target": "door", "variable": "open", "value": "yes"})", "door", "open", "yes"},
		{R"({"type": "equality"})", "NO_TARGET", "NO_VARIABLE", "NO_REQUIRED_VALUE"},
		{R"({"type": "equality", "target": null, "variable": 3, "value": false})", "", "3", "false"},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.json);
		std::unique_ptr<Condition> condition(Condition::create(parseJson(c.json), SOME_SCENARIO));
		auto* equality = dynamic_cast<ConditionEquality*>(condition.get());
		ASSERT_NE(equality, nullptr);
		EXPECT_EQ(equality->target, c.target);
		EXPECT_EQ(equality->variable, c.variable);
		EXPECT_EQ(equality->value, c.value);
		EXPECT_EQ(equality->scenario, SOME_SCENARIO);
		// Nothing keeps the variables a condition names, so every condition passes.
		EXPECT_TRUE(equality->evaluate());
	}
}

TEST(Condition, anyOtherTypeThrowsInvalidTriggerType) {
	const char* cases[] = {
		R"({})",
		R"({"type": "Equality"})",
		R"({"type": "EQUALITY"})",
		R"({"type": "equality "})",
		R"({"type": ""})",
		R"({"type": null})",
		R"({"type": "NO_TYPE"})",
	};
	for(const char* json : cases) {
		SCOPED_TRACE(json);
		const char* thrown = nullptr;
		try {
			delete Condition::create(parseJson(json), SOME_SCENARIO);
		} catch(const char* text) {
			thrown = text;
		}
		ASSERT_NE(thrown, nullptr);
		EXPECT_STREQ(thrown, "invalid trigger type");
	}
}
