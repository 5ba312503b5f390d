#pragma once

// Base of everything a scenario file declares, and the registry that turns a JSON object into an asset of
// the kind its "type" names. The six built-in kinds register themselves during static initialisation; the
// caller of create owns the asset it returns.

#include "core/NodeContent.h"
#include "core/NodeLoadable.h"

#include <json/json.h>

#include <functional>
#include <map>
#include <string>

class Scenario;
class Asset;

// Makes a new asset from its JSON object; the caller owns the result.
using AssetFactory = std::function<Asset*(Json::Value, Scenario*)>;

class Asset : public virtual NodeContent, public virtual NodeLoadable {
public:
	Scenario* scenario; // the scenario the asset was made for; not owned
	std::string id;     // "id" of the object, "NO_ID" when absent
	std::string type;   // "type" of the object, "NO_TYPE" when absent

	// The registry: type text to factory, compared exactly. It refers to a map made on first use, so a kind
	// registered during static initialisation from any other source file finds it built.
	static std::map<std::string, AssetFactory>& factories;
	// Result of registering the built-in kinds during static initialisation.
	static bool typesRegistered;

	Asset(Json::Value json, Scenario* scenario);

	// Adds a factory; a type that is already registered keeps its factory and the call reports and fails.
	static bool registerType(const std::string& type, AssetFactory factory);
	// The asset that the object's "type" names, or null (with an error) when that type is not registered.
	// JSON type errors of the kind's keys and the exceptions of a conversation pass out to the caller.
	static Asset* create(Json::Value json, Scenario* scenario);
	// Registers the six built-in kinds in a fixed order, stopping at the first refusal.
	static bool registerBuiltInTypes();

protected:
	// The map behind factories, built at its first use.
	static std::map<std::string, AssetFactory>& registry();

	// The file a kind reads: folder + "src". A "src" that is absent or equal to the sentinel warns and
	// gives the substitute instead (used without any folder). An empty or null "src" is not the sentinel.
	static std::string resolveSrc(const Json::Value& json, const std::string& sentinel, const std::string& folder,
		const std::string& warning, const std::string& substitute);
};
