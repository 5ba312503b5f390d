#pragma once

// The catalogue of assets: reads a scenario file ({"assets": [asset objects]}), creates each asset through
// the type registry, owns the assets, loads and unloads them together and answers lookups by type and id.
// The first scenario also creates the engine's built-in DEFAULT assets, which the typed lookups hand out
// in place of a missing asset; those belong to no scenario and live until the process ends.

#include "core/EventManager.h"
#include "core/NodeContent.h"
#include "core/NodeResource.h"

#include <json/json.h>

#include <map>
#include <string>
#include <vector>

class Asset;
class AssetAudio;
class AssetFont;
class AssetMesh;
class AssetTexture;
class AssetTextureSampler;

class Scenario : public virtual NodeContent, public virtual NodeResource {
public:
	tessary::EventManager eventManager; // nothing queues events on it
	std::string src;                    // the file the scenario was read from
	Json::Value root;                   // the parsed file, kept for the scenario's lifetime
	// Assets by type, then id; owned: deleted by the destructor (an asset replaced by a later entry with the
	// same type and id is deleted when it is replaced).
	std::map<std::string, std::map<std::string, Asset*>> assets;

	// The scenario the typed lookups read; set by start-up; not owned (the resource list deletes it).
	static Scenario* current;
	// The built-in DEFAULT assets; made and loaded by the first scenario, never deleted.
	static AssetTexture* defaultTexture;
	static AssetTextureSampler* defaultTextureSampler;
	static AssetAudio* defaultAudio;
	static AssetFont* defaultFont;
	static AssetMesh* defaultMesh;
	static std::vector<Asset*> defaultAssets; // every DEFAULT asset in creation order

	// Reads the file at the path (relative to the working directory); needs the GL context current.
	explicit Scenario(std::string path);
	~Scenario() override;
	Scenario(const Scenario&) = delete;
	Scenario& operator=(const Scenario&) = delete;

	// The asset filed under the type and id, or null with a warning.
	Asset* getAsset(std::string type, std::string id);

	// Lookups in current that never give null: a missing id (or one of another kind) warns and gives the
	// kind's DEFAULT asset.
	static AssetTexture* getTexture(std::string id);
	static AssetAudio* getAudio(std::string id);
	static AssetFont* getFont(std::string id);
	static AssetMesh* getMesh(std::string id);

	void load() override;
	void unload() override;

private:
	void createDefaultAssets();
	void readAssets();
};
