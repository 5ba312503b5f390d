/*
 * Builds the src test cases by appending each variant to one shared JSON object head.
 */
#include "support/SrcCases.h"

std::vector<SrcCase> srcCases(const std::string& type, const std::string& sentinel, const std::string& name,
	const std::string& expectedForMissing, const std::string& expectedForEmpty, const std::string& expectedForName) {
	// The head is left open so each case appends its own src and closing brace. Type "sound" gives
	// {"type": "sound", "id": "x".
	std::string head = "{\"type\": \"" + type + "\", \"id\": \"x\"";
	return {
		{"absent", head + "}", true, expectedForMissing},
		{"sentinel", head + ", \"src\": \"" + sentinel + "\"}", true, expectedForMissing},
		{"empty", head + ", \"src\": \"\"}", false, expectedForEmpty},
		{"null", head + ", \"src\": null}", false, expectedForEmpty},
		{"name", head + ", \"src\": \"" + name + "\"}", false, expectedForName},
	};
}
