// Events built by hand and from their JSON form.

#include "core/Event.h"

#include "support/JsonText.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace {

// One JSON text with the tag, float map and string map the event built from it must end up
// holding.
struct JsonCase {
	const char* name;
	const char* json;
	std::string tag;
	std::map<std::string, float> floats;
	std::map<std::string, std::string> texts;
};

// Expected value for 1e300 and -1e300, which lie beyond float range and so become infinities when
// stored as floats.
const float inf = std::numeric_limits<float>::infinity();

// Arguments are read from each entry's "value" member, so "noValue" and "nullEntry" add nothing; a
// number lands in floatData and a string in stringData.
const JsonCase jsonCases[] = {
    {"integers and reals become floats", R"({"type":"hit","args":{"a":{"value":3},"b":{"value":-2.5},"c":{"value":0.1}}})",
     "hit", {{"a", 3.0f}, {"b", -2.5f}, {"c", 0.1f}}, {}},
    {"numbers beyond float range become infinities", R"({"type":"big","args":{"up":{"value":1e300},"down":{"value":-1e300}}})",
     "big", {{"up", inf}, {"down", -inf}}, {}},
    {"texts", R"({"type":"say","args":{"line":{"value":"hello"},"empty":{"value":""}}})", "say", {}, {{"line", "hello"}, {"empty", ""}}},
    {"numbers and texts side by side", R"({"type":"mix","args":{"n":{"value":7},"s":{"value":"7"}}})", "mix", {{"n", 7.0f}}, {{"s", "7"}}},
    {"values an event cannot hold are skipped",
     R"({"type":"odd","args":{"t":{"value":true},"f":{"value":false},"n":{"value":null},"arr":{"value":[1,2]},
        "obj":{"value":{"k":1}},"noValue":{"other":1},"nullEntry":null}})",
     "odd", {}, {}},
    {"missing type gives the empty tag", R"({"args":{"a":{"value":1}}})", "", {{"a", 1.0f}}, {}},
    {"null type reads as empty", R"({"type":null})", "", {}, {}},
    {"a number as type becomes its text", R"({"type":7})", "7", {}, {}},
    {"missing args", R"({"type":"bare"})", "bare", {}, {}},
    {"null args", R"({"type":"bare","args":null})", "bare", {}, {}},
    {"null as a whole", "null", "", {}, {}},
};

// intData stays empty in every case, because JSON numbers, integers included, all go to floatData.
TEST(EventTest, readsJsonEvents) {
	for(const JsonCase& c : jsonCases) {
		SCOPED_TRACE(c.name);
		tessary::Event event(parseJson(c.json));
		EXPECT_EQ(event.tag, c.tag);
		EXPECT_EQ(event.floatData, c.floats);
		EXPECT_EQ(event.stringData, c.texts);
		EXPECT_TRUE(event.intData.empty());
	}
}

// Each text parses as valid JSON, but reading some part of it as an object or as text fails inside
// the JSON library.
TEST(EventTest, malformedJsonThrowsTheLibraryError) {
	const char* malformed[] = {
	    R"([1])",                     // the event is not an object
	    R"({"type":[1]})",            // a type that has no text form
	    R"({"type":{"a":1}})",        // nor has an object
	    R"({"type":"x","args":[1]})", // args not an object
	    R"({"type":"x","args":{"a":5}})", // an argument entry that is not an object
	};
	for(const char* json : malformed) {
		SCOPED_TRACE(json);
		// The event is built inside EXPECT_THROW, so only its constructor can raise the expected
		// Json::LogicError.
		EXPECT_THROW(tessary::Event event(parseJson(json)), Json::LogicError);
	}
}

// Neither text constructor fills any data map, so a freshly named event carries no arguments.
TEST(EventTest, textConstructorsSetOnlyTheTag) {
	tessary::Event fromC("click");
	tessary::Event fromString(std::string("mousein"));
	EXPECT_EQ(fromC.tag, "click");
	EXPECT_EQ(fromString.tag, "mousein");
	EXPECT_TRUE(fromC.floatData.empty() && fromC.stringData.empty() && fromC.intData.empty());
}

// A second set on the same key replaces the value, so each map keeps one entry per key.
TEST(EventTest, settersReplaceAndGetFloatDataNeverInserts) {
	tessary::Event event("progress");
	event.setFloatData("progress", 0.25f);
	event.setFloatData("progress", 0.5f);
	event.setStringData("who", "a");
	event.setStringData("who", "b");
	EXPECT_EQ(event.getFloatData("progress"), 0.5f);
	EXPECT_EQ(event.stringData, (std::map<std::string, std::string>{{"who", "b"}}));

	// An absent key reads as 0 and leaves the map as it was.
	EXPECT_EQ(event.getFloatData("delta"), 0.0f);
	// Reading "delta" returned 0 without inserting it, so the map still holds only "progress".
	EXPECT_EQ(event.floatData.size(), 1u);
	EXPECT_EQ(event.floatData.count("delta"), 0u);
}

} // namespace
