#pragma once

// The ways an asset object can give its "src": absent, the kind's sentinel written out, empty, null, or a
// file name. Each case carries the JSON object text to test with.

#include <string>
#include <vector>

struct SrcCase {
	std::string label;     // what the case is, for the test trace
	std::string json;      // the asset object
	bool missing;          // absent or the sentinel: the kind warns and takes its substitute
	std::string expected;  // what the case should end up reading (the test's own description)
};

// Builds the five cases for a kind. expectedForMissing, expectedForEmpty and expectedForName are copied into
// the cases; name is the file name used in the last case.
std::vector<SrcCase> srcCases(const std::string& type, const std::string& sentinel, const std::string& name,
	const std::string& expectedForMissing, const std::string& expectedForEmpty, const std::string& expectedForName);
