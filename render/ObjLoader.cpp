#include "render/ObjLoader.h"

#include "render/TriMesh.h"

#include <glm/glm.hpp>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A face's corners laid flat: the two coordinates left when the axis its Newell normal leans on most is
// dropped, turned so that the face runs counter-clockwise. For a planar face this keeps every inside and
// outside relation, and copies the coordinates without rounding. False when the face has no area to lay
// flat (every corner on one line or one point, or coordinates too large to measure it).
bool layFlat(const std::vector<glm::vec3>& corners, std::vector<glm::dvec2>& flat) {
	glm::dvec3 normal(0.0);
	for(size_t i = 0; i < corners.size(); ++i) {
		const glm::dvec3 a = corners[i];
		const glm::dvec3 b = corners[(i + 1) % corners.size()];
		normal += glm::dvec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
	}
	const glm::dvec3 size = glm::abs(normal);
	const int axis = size.x > size.y ? (size.x > size.z ? 0 : 2) : (size.y > size.z ? 1 : 2);
	// The component on the dropped axis is twice the flat face's signed area: its sign is the winding.
	const double area = normal[axis];
	if(!std::isfinite(area) || area == 0.0) {
		return false;
	}
	const double turn = area > 0.0 ? 1.0 : -1.0;
	flat.clear();
	for(const glm::vec3& corner : corners) {
		const glm::dvec3 c = corner;
		flat.emplace_back(turn * c[(axis + 1) % 3], c[(axis + 2) % 3]);
	}
	return true;
}

// Twice the signed area of the triangle (a, b, c): positive when it turns counter-clockwise.
double turnOf(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c) {
	return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Whether p lies in the counter-clockwise triangle (a, b, c); on its edges counts only when not strict.
bool inTriangle(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c, const glm::dvec2& p, bool strict) {
	const double ab = turnOf(a, b, p);
	const double bc = turnOf(b, c, p);
	const double ca = turnOf(c, a, p);
	return strict ? (ab > 0.0 && bc > 0.0 && ca > 0.0) : (ab >= 0.0 && bc >= 0.0 && ca >= 0.0);
}

// Whether the outline stands still or doubles back at corner b (between a and c): such a corner covers
// nothing, and clipping it leaves the outline's region as it was.
bool isSpike(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c) {
	return turnOf(a, b, c) == 0.0 && glm::dot(b - a, c - b) <= 0.0;
}

// Ear clipping of a flat counter-clockwise face: clips corners off `left` (the face's corner numbers, in
// order), appending each as a triangle in the face's own winding, until three are left. Spikes go first,
// wherever they are: left in place, at a point where the outline touches itself they would pass for an
// ear that is not one. An ear is a convex corner whose triangle holds no other remaining corner. Corners on
// its edges are first taken as blocking it; should no ear be left that way (a face touching itself), only
// corners strictly inside block; should even that find none (a face crossing itself), it stops early and
// leaves the rest to the caller. Each pass clips a corner or moves on, and a full round without an ear
// steps down, so it always ends.
void clipEars(const std::vector<glm::dvec2>& flat, std::vector<uint32_t>& left, std::vector<uint32_t>& triangles) {
	bool strict = false;
	size_t at = 0;     // position in `left` of the corner before the candidate ear
	size_t missed = 0; // candidates tried since the last clip
	while(left.size() > 3) {
		const size_t count = left.size();
		const auto corner = [&](size_t position) -> const glm::dvec2& { return flat[left[position % count]]; };
		size_t clip = count; // position of the corner to clip; none yet
		for(size_t k = 0; k < count && clip == count; ++k) {
			if(isSpike(corner(k + count - 1), corner(k), corner(k + 1))) {
				clip = k;
			}
		}
		if(clip == count) {
			const glm::dvec2& a = corner(at);
			const glm::dvec2& b = corner(at + 1);
			const glm::dvec2& c = corner(at + 2);
			bool isEar = turnOf(a, b, c) > 0.0;
			for(size_t k = 3; isEar && k < count; ++k) {
				isEar = !inTriangle(a, b, c, corner(at + k), strict);
			}
			if(isEar) {
				clip = (at + 1) % count;
			} else if(++missed < count) {
				at = (at + 1) % count;
				continue;
			} else if(!strict) {
				strict = true;
				missed = 0;
				continue;
			} else {
				return;
			}
		}
		triangles.insert(triangles.end(), {left[(clip + count - 1) % count], left[clip], left[(clip + 1) % count]});
		left.erase(left.begin() + static_cast<std::ptrdiff_t>(clip));
		// Go on from the corner before the clipped one: a convex face comes out as a fan from its first corner.
		at = clip == 0 ? count - 2 : clip - 1;
		missed = 0;
	}
}

// A quad is split along its shorter diagonal (the second on a tie), with the corner order the reader has
// always given it, so quad meshes come out as they always have. Only when that diagonal runs outside a
// concave quad is the other one taken.
void splitQuad(const std::vector<glm::vec3>& corners, std::vector<uint32_t>& triangles) {
	const glm::vec3 first = corners[2] - corners[0];
	const glm::vec3 second = corners[3] - corners[1];
	const uint32_t alongFirst[] = {0, 1, 2, 0, 2, 3};
	const uint32_t alongSecond[] = {0, 1, 3, 1, 2, 3};
	bool useFirst = glm::dot(first, first) < glm::dot(second, second);
	std::vector<glm::dvec2> flat;
	if(layFlat(corners, flat)) {
		const uint32_t* split = useFirst ? alongFirst : alongSecond;
		if(turnOf(flat[split[0]], flat[split[1]], flat[split[2]]) < 0.0
			|| turnOf(flat[split[3]], flat[split[4]], flat[split[5]]) < 0.0) {
			useFirst = !useFirst;
		}
	}
	const uint32_t* split = useFirst ? alongFirst : alongSecond;
	triangles.insert(triangles.end(), split, split + 6);
}

// The triangles covering one face, as corner numbers of the face: n - 2 of them for n corners.
void triangulateFace(const std::vector<glm::vec3>& corners, std::vector<uint32_t>& triangles) {
	triangles.clear();
	if(corners.size() == 3) {
		triangles.insert(triangles.end(), {0, 1, 2});
	} else if(corners.size() == 4) {
		splitQuad(corners, triangles);
	} else if(corners.size() > 4) {
		std::vector<uint32_t> left(corners.size());
		for(uint32_t k = 0; k < left.size(); ++k) {
			left[k] = k;
		}
		std::vector<glm::dvec2> flat;
		if(layFlat(corners, flat)) {
			clipEars(flat, left, triangles);
		}
		// What ear clipping leaves (three corners, or a face with nothing to cover or crossing itself) is
		// fanned from its first corner: still n - 2 triangles in all.
		for(size_t k = 1; k + 1 < left.size(); ++k) {
			triangles.insert(triangles.end(), {left[0], left[k], left[k + 1]});
		}
	}
}

// The corner count of each face of each shape, in order.
using FaceSizes = std::vector<std::vector<size_t>>;

// Whether one shape's face sizes add up to its corner list, so that each face's corners can be told apart.
bool sizesAddUp(const std::vector<size_t>& sizes, const tinyobj::mesh_t& mesh) {
	size_t corners = 0;
	for(size_t size : sizes) {
		corners += size;
	}
	return corners == mesh.indices.size();
}

// The face sizes as the reader keeps them. It counts a face's corners in one byte, so a face of 256 corners
// or more breaks the count: false when a shape's sizes do not add up to its corner list.
bool storedFaceSizes(const std::vector<tinyobj::shape_t>& shapes, FaceSizes& sizes) {
	sizes.assign(shapes.size(), {});
	for(size_t s = 0; s < shapes.size(); ++s) {
		const tinyobj::mesh_t& mesh = shapes[s].mesh;
		sizes[s].assign(mesh.num_face_vertices.begin(), mesh.num_face_vertices.end());
		if(!sizesAddUp(sizes[s], mesh)) {
			return false;
		}
	}
	return true;
}

void countFaceCorners(void* counts, tinyobj::index_t*, int corners) {
	static_cast<std::vector<size_t>*>(counts)->push_back(static_cast<size_t>(corners));
}

// The face sizes counted in full: the reader's line-by-line pass over the file hands over each face's
// corners whatever their number. Its faces come in file order, which is the order of the shapes' faces once
// those of fewer than three corners (which the shapes leave out) are passed over. False unless every count
// matches the byte the reader kept for that face and every shape's counts add up to its corner list.
bool fullFaceSizes(const std::string& path, const std::vector<tinyobj::shape_t>& shapes, FaceSizes& sizes) {
	std::ifstream file(path);
	std::vector<size_t> counts;
	tinyobj::callback_t callback;
	callback.index_cb = countFaceCorners;
	std::string warnings;
	std::string errors;
	if(!file || !tinyobj::LoadObjWithCallback(file, callback, &counts, nullptr, &warnings, &errors)) {
		return false;
	}
	counts.erase(std::remove_if(counts.begin(), counts.end(), [](size_t n) { return n < 3; }), counts.end());
	sizes.assign(shapes.size(), {});
	size_t next = 0;
	for(size_t s = 0; s < shapes.size(); ++s) {
		const tinyobj::mesh_t& mesh = shapes[s].mesh;
		for(unsigned char kept : mesh.num_face_vertices) {
			if(next == counts.size() || static_cast<unsigned char>(counts[next]) != kept) {
				return false;
			}
			sizes[s].push_back(counts[next]);
			++next;
		}
		if(!sizesAddUp(sizes[s], mesh)) {
			return false;
		}
	}
	return next == counts.size();
}

// One engine vertex per distinct (position, normal, texture coordinate) triple of the shape, in order of
// first use, so each mesh holds only its own vertices. Each face is triangulated here, in its own plane.
void fillMesh(TriMesh* mesh, const tinyobj::attrib_t& attrib, const tinyobj::shape_t& shape,
	const std::vector<size_t>& faceSizes) {
	std::map<std::tuple<int, int, int>, uint32_t> made;
	std::vector<glm::vec3> corners;
	std::vector<uint32_t> triangles;
	size_t faceStart = 0;
	for(size_t faceSize : faceSizes) {
		const tinyobj::index_t* face = shape.mesh.indices.data() + faceStart;
		faceStart += faceSize;
		corners.clear();
		for(size_t k = 0; k < faceSize; ++k) {
			const size_t p = static_cast<size_t>(face[k].vertex_index) * 3;
			corners.emplace_back(attrib.vertices[p], attrib.vertices[p + 1], attrib.vertices[p + 2]);
		}
		triangulateFace(corners, triangles);
		for(uint32_t corner : triangles) {
			const tinyobj::index_t& index = face[corner];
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
	}
	// Uploaded at the first draw.
	mesh->dirty = true;
}

// What the reader gives for one file.
struct ObjContents {
	tinyobj::attrib_t attrib;
	std::vector<tinyobj::shape_t> shapes;
	std::string warnings;
};

// Reads the file with or without the reader's own triangulation; ends the process on anything it refuses.
void readObj(const std::string& path, bool triangulate, ObjContents& contents) {
	std::vector<tinyobj::material_t> materials;
	std::string errors;
	const bool read = tinyobj::LoadObj(&contents.attrib, &contents.shapes, &materials, &contents.warnings,
		&errors, path.c_str(), nullptr, triangulate);
	if(!errors.empty()) {
		failObj(errors);
	}
	if(!read) {
		// A refusal without a reason must not pass for an empty file.
		failObj("Cannot read OBJ file [" + path + "]");
	}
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
	// Faces come untriangulated: the reader's own triangulation loses part of a concave face.
	ObjContents obj;
	readObj(path, false, obj);
	FaceSizes faceSizes;
	if(!storedFaceSizes(obj.shapes, faceSizes) && !fullFaceSizes(path, obj.shapes, faceSizes)) {
		// The two passes over the file disagree, which they are not known to do: the reader's own
		// triangulation still gives a mesh of every shape.
		obj = ObjContents();
		readObj(path, true, obj);
		storedFaceSizes(obj.shapes, faceSizes);
	}
	if(!shapesStayInside(obj.attrib, obj.shapes, obj.warnings)) {
		failObj("OBJ file [" + path + "] has a face index outside its lists");
	}

	std::vector<TriMesh*> meshes;
	meshes.reserve(obj.shapes.size());
	for(size_t s = 0; s < obj.shapes.size(); ++s) {
		const tinyobj::shape_t& shape = obj.shapes[s];
		TriMesh* mesh = new TriMesh(autoRelease);
		fillMesh(mesh, obj.attrib, shape, faceSizes[s]);
		meshes.push_back(mesh);
	}
	return meshes;
}

} // namespace tessary
