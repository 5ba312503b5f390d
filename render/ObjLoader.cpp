#include "render/ObjLoader.h"

#include "render/TriMesh.h"

#include <tiny_obj_loader.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <tuple>

namespace {

// Ends the process the way every OBJ failure does: the reason on standard error, exit status 1.
[[noreturn]] void failObj(const std::string& reason) {
	std::cerr << reason << std::endl;
	std::exit(1);
}

// True when an index names an element of a list of `count` entries; -1 (absent) is allowed only where the
// attribute is optional.
bool indexFits(int index, size_t count, bool optional) {
	if(optional && index == -1) {
		return true;
	}
	return index >= 0 && static_cast<size_t>(index) < count;
}

// The reader keeps faces whose indices lie past the file's lists and only warns; when it must triangulate
// such a face it drops it. Both would either read past an array later or silently lose geometry.
bool shapesStayInside(const tinyobj::attrib_t& attrib, const std::vector<tinyobj::shape_t>& shapes,
	const std::string& warnings) {
	if(warnings.find("out of bounds") != std::string::npos
		|| warnings.find("invalid vertex index") != std::string::npos) {
		return false;
	}
	const size_t positions = attrib.vertices.size() / 3;
	const size_t normals = attrib.normals.size() / 3;
	const size_t texcoords = attrib.texcoords.size() / 2;
	for(const tinyobj::shape_t& shape : shapes) {
		for(const tinyobj::index_t& index : shape.mesh.indices) {
			if(!indexFits(index.vertex_index, positions, false) || !indexFits(index.normal_index, normals, true)
				|| !indexFits(index.texcoord_index, texcoords, true)) {
				return false;
			}
		}
	}
	return true;
}

// One engine vertex per distinct (position, normal, texture coordinate) triple of the shape, in order of
// first use, so each mesh holds only its own vertices.
void fillMesh(TriMesh* mesh, const tinyobj::attrib_t& attrib, const tinyobj::shape_t& shape) {
	std::map<std::tuple<int, int, int>, uint32_t> made;
	for(const tinyobj::index_t& index : shape.mesh.indices) {
		const auto key = std::make_tuple(index.vertex_index, index.normal_index, index.texcoord_index);
		auto found = made.find(key);
		if(found == made.end()) {
			const size_t p = static_cast<size_t>(index.vertex_index) * 3;
			Vertex vertex(attrib.vertices[p], attrib.vertices[p + 1], attrib.vertices[p + 2]);
			if(index.normal_index >= 0) {
				const size_t n = static_cast<size_t>(index.normal_index) * 3;
				vertex.nx = attrib.normals[n];
				vertex.ny = attrib.normals[n + 1];
				vertex.nz = attrib.normals[n + 2];
			}
			if(index.texcoord_index >= 0) {
				const size_t t = static_cast<size_t>(index.texcoord_index) * 2;
				vertex.u = attrib.texcoords[t];
				vertex.v = 1.0f - attrib.texcoords[t + 1];
			}
			found = made.emplace(key, static_cast<uint32_t>(mesh->vertices.size())).first;
			mesh->vertices.push_back(vertex);
		}
		mesh->indices.push_back(found->second);
	}
	// Uploaded at the first draw.
	mesh->dirty = true;
}

} // namespace

namespace tessary {

std::vector<TriMesh*> loadMeshesFromObj(const std::string& path, bool autoRelease) {
	// The reader opens a folder without complaint and finds no lines in it, which would pass for an empty
	// file: anything but a regular file (such as the mesh folder itself, named by an empty "src") is as
	// unreadable as a missing one, and refused with the reader's own words for that.
	std::error_code unused;
	if(!std::filesystem::is_regular_file(path, unused)) {
		failObj("Cannot open file [" + path + "]\n");
	}
	tinyobj::attrib_t attrib;
	std::vector<tinyobj::shape_t> shapes;
	std::vector<tinyobj::material_t> materials;
	std::string warnings;
	std::string errors;
	const bool read = tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, path.c_str());
	if(!errors.empty()) {
		failObj(errors);
	}
	if(!read) {
		// A refusal without a reason must not pass for an empty file.
		failObj("Cannot read OBJ file [" + path + "]");
	}
	if(!shapesStayInside(attrib, shapes, warnings)) {
		failObj("OBJ file [" + path + "] has a face index outside its lists");
	}

	std::vector<TriMesh*> meshes;
	meshes.reserve(shapes.size());
	for(const tinyobj::shape_t& shape : shapes) {
		TriMesh* mesh = new TriMesh(autoRelease);
		fillMesh(mesh, attrib, shape);
		meshes.push_back(mesh);
	}
	return meshes;
}

} // namespace tessary
