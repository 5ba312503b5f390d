#pragma once

// Reads Wavefront OBJ files into triangle meshes, one TriMesh per shape of the file. The parsing is
// tinyobjloader's; this only turns its shapes into engine meshes. Materials are read and discarded.

#include <string>
#include <vector>

class TriMesh;

namespace tessary {

// One new TriMesh per shape, in file order, reference count 0 and the given auto-release; the caller owns
// them. A face of n corners becomes n - 2 triangles covering it, concave or not, in the face's own winding.
// Texture coordinates are stored as (s, 1 - t), since images here have their first row at v = 0. A path
// that is not a regular file (missing, a folder), a file that cannot be read or parsed, or one whose faces
// point outside its own position, normal or texture-coordinate lists, is fatal: the reason goes to the
// standard error stream and the process exits with status 1, before any mesh is made. Meshes load when
// made, so a GL context must be current.
std::vector<TriMesh*> loadMeshesFromObj(const std::string& path, bool autoRelease);

} // namespace tessary
