#pragma once

// Mesh asset ("mesh"): one triangle mesh per shape of an OBJ file under "assets/meshes/", or the unit cube
// when no file is named. The meshes load themselves when made. Owns the meshes.

#include "content/Asset.h"

#include <vector>

class TriMesh;

class AssetMesh : public Asset {
public:
	std::vector<TriMesh*> meshes; // in the file's shape order; not auto-released; deleted last first by the
	                              // asset's destructor whatever counts others hold

	AssetMesh(Json::Value json, Scenario* scenario);
	~AssetMesh() override;
	AssetMesh(const AssetMesh&) = delete;
	AssetMesh& operator=(const AssetMesh&) = delete;

	static AssetMesh* create(Json::Value json, Scenario* scenario);

	void load() override;
	void unload() override;
};
