/*
 * Parses JSON text for tests and builds nested-array text.
 */
#include "support/JsonText.h"

#include <gtest/gtest.h>

#include <memory>

Json::Value parseJson(const std::string& text) {
	Json::Value value;
	std::string errors;
	Json::CharReaderBuilder builder;
	std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	// EXPECT, not ASSERT: a parse error marks the test failed, but the test goes on with whatever
	// value the reader left.
	EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors << text;
	return value;
}

std::string nestedArrays(int depth) {
	// A depth of 3 gives "[[[]]]".
	return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}
