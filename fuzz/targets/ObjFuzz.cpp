// OBJ files of any content. A file the reader refuses ends the process with status 1 and the reason on the
// standard error stream, which is the loader's one allowed way out: each input is first loaded in a forked
// child, which must either finish or take exactly that exit. Files the child loaded are then loaded here
// too, so their meshes are uploaded, checked and freed under the sanitizers.

#include "FuzzSupport.h"

#include "render/ObjLoader.h"
#include "render/TriMesh.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzz::startEngine();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	const std::string path = fuzz::writeInput(data, size, "mesh.obj");

	const fuzz::ChildEnd end = fuzz::runInChild([&] {
		for(TriMesh* mesh : tessary::loadMeshesFromObj(path, false)) {
			delete mesh;
		}
	});
	if(!end.exited) {
		fuzz::fail("loader killed by signal " + std::to_string(end.signal) + ":\n" + end.stderrText);
	}
	if(end.status == 1) {
		// The refusal: one message, ending with a line break, and nothing else.
		if(end.stderrText.size() < 2 || end.stderrText.back() != '\n') {
			fuzz::fail("exit 1 without its message:\n" + end.stderrText);
		}
		return 0;
	}
	if(end.status != 0 || !end.stderrText.empty()) {
		fuzz::fail("loader ended with status " + std::to_string(end.status) + ":\n" + end.stderrText);
	}

	std::vector<TriMesh*> meshes = tessary::loadMeshesFromObj(path, false);
	for(TriMesh* mesh : meshes) {
		for(uint32_t index : mesh->indices) {
			if(index >= mesh->vertices.size()) {
				fuzz::fail("an index past the mesh's vertices");
			}
		}
		mesh->clean();
		delete mesh;
	}
	return 0;
}
