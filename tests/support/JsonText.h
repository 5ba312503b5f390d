#pragma once

// Parses JSON text for tests (comments allowed, as the engine's readers do); a parse error fails the test.

#include <json/json.h>

#include <string>

Json::Value parseJson(const std::string& text);
