/*
 * Builds the mesh list at construction. An empty resolved path means no file, so one cube is made
 * as triangles; otherwise the OBJ loader's list is taken whole.
 */
#include "content/AssetMesh.h"

#include "render/MeshFactory.h"
#include "render/ObjLoader.h"
#include "render/QuadMesh.h"
#include "render/TriMesh.h"

AssetMesh::AssetMesh(Json::Value json, Scenario* scenario) : Asset(json, scenario) {
	// The cube stands in for a missing file; it is not a file, so the substitute path is empty.
	std::string path = resolveSrc(json, "NO_MESH", "assets/meshes/",
		"Loaded mesh without a src: Cube substitution in effect.", "");
	if(path.empty()) {
		QuadMesh* cube = MeshFactory::getCubeMesh(0.5f);
		meshes.push_back(new TriMesh(cube));
		// The quad cube is deleted right after conversion; only the TriMesh stays in the list.
		delete cube;
	} else {
		meshes = tessary::loadMeshesFromObj(path, false);
	}
}

AssetMesh::~AssetMesh() {
	while(!meshes.empty()) {
		delete meshes.back();
		meshes.pop_back();
	}
}

AssetMesh* AssetMesh::create(Json::Value json, Scenario* scenario) {
	return new AssetMesh(json, scenario);
}

void AssetMesh::load() {
	if(!loaded) {
		// All meshes load and unload together under the asset's single flag.
		for(TriMesh* mesh : meshes) {
			mesh->load();
		}
	}
	NodeLoadable::load();
}

void AssetMesh::unload() {
	if(loaded) {
		for(TriMesh* mesh : meshes) {
			mesh->unload();
		}
	}
	NodeLoadable::unload();
}
