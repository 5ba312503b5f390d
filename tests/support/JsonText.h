#pragma once

// Parses JSON text for tests (comments allowed, as the engine's readers do); a parse error fails the test.

#include <json/json.h>

#include <string>

Json::Value parseJson(const std::string& text);

// Arrays nested that many deep ("[[...]]"); the JSON reader refuses more than 1000, with TOO_DEEP_ERROR.
std::string nestedArrays(int depth);
inline const std::string TOO_DEEP_ERROR = "Exceeded stackLimit in readValue().";
