#pragma once

// The engine's mesh: CPU lists of vertices and 32-bit indices, counted texture references, and the GL
// vertex array and buffers that mirror the lists. Loads itself when constructed (a GL context must be
// current) and draws with whatever shader the render options carry; it owns no shader.

#include "core/NodeChild.h"
#include "core/NodeLoadable.h"
#include "core/NodeRenderable.h"
#include "core/NodeResource.h"
#include "render/Box.h"
#include "render/Vertex.h"

#include <cstdint>
#include <string>
#include <vector>

class Shader;
class Texture;

class MeshInterface : public virtual NodeRenderable,
                      public virtual NodeLoadable,
                      public virtual NodeResource,
                      public virtual NodeChild {
public:
	bool dirty = true;               // the lists changed since the last upload
	std::vector<Texture*> textures;  // one reference count held on each; given back by removeTextureAt and the
	                                 // destructor. Entry i is bound to texture unit i by texture components.
	std::vector<Vertex> vertices;    // CPU copy of the vertex buffer; survives unload
	std::vector<uint32_t> indices;   // CPU copy of the index buffer; survives unload
	int wrapMode;                    // GLint: S and T wrap mode set at every draw
	int magFilter;                   // GLint: magnification filter set at every draw
	int minFilter;                   // GLint: minification filter set at every draw
	unsigned int vaoId = 0;          // GLuint: vertex array; made by load, deleted by unload or the destructor;
	                                 // 0 when not loaded
	unsigned int vboId = 0;          // GLuint: vertex buffer; same lifetime as the vertex array
	unsigned int iboId = 0;          // GLuint: index buffer; same lifetime as the vertex array
	unsigned int usage;              // GLenum: usage hint of both buffer uploads
	unsigned int polygonalDrawMode;  // GLenum: the primitive drawn (GL_TRIANGLES, GL_QUADS, GL_LINES)

	// Auto-released at its last release; creates the GL objects and uploads the (empty) lists at once.
	explicit MeshInterface(unsigned int polygonalDrawMode);
	// Deletes the GL objects when they are still valid and gives back every texture count.
	~MeshInterface() override;

	// GL names and counted references cannot be shared by two objects.
	MeshInterface(const MeshInterface&) = delete;
	MeshInterface& operator=(const MeshInterface&) = delete;

	// Creates the vertex array and buffers, loads the textures and uploads the lists; nothing when loaded.
	void load() override;
	// Deletes the GL objects and unloads the textures; the lists stay and are marked dirty for the next load.
	void unload() override;
	// Uploads both lists whole when loaded and dirty.
	virtual void clean();
	// Loads and uploads if needed, then draws every index with options->shader. Warns and draws nothing when
	// the GL objects are not live, or there is no shader or no program in it.
	void render(MatrixStack* stack, RenderOptions* options) override;

	// Appends the vertex with the next index (so vertex-by-vertex meshes have indices 0, 1, 2, ...).
	void pushVert(Vertex vertex);
	// Takes one reference count on the texture and appends it.
	void pushTexture(Texture* texture);
	// Gives back the count of the texture at the index and removes it; std::out_of_range past the end.
	void removeTextureAt(unsigned int index);
	// Write one vertex's normal or texture coordinates; std::out_of_range (nothing written) past the end.
	void setNormal(unsigned int index, float x, float y, float z);
	void setUV(unsigned int index, float u, float v);

	// Smallest box around every vertex; an empty mesh gives the corner 99999 and extents -2 x 99999.
	tessary::Box calcBoundingBox();

	// Points the shader's located attributes at this mesh's vertex buffer in its vertex array. Needed after
	// every load of the mesh, since a load makes a new vertex array.
	void configureDefaultVertexAttributes(Shader* shader);

protected:
	// The warning for the first GL object (vertex array, vertex buffer, index buffer) that is not live, or ""
	// when all are. With skipZero, a name of 0 (never made) counts as live.
	std::string findInvalidObject(bool skipZero) const;
};

namespace tessary {

// Points one attribute location at a vertex buffer inside a vertex array (float components, not normalised,
// byte stride and offset). A location of -1 (the program has no such attribute) changes nothing. The
// vertex-array and array-buffer bindings are those from before the call.
void configureVertexAttribute(int location, int components, int offset, unsigned int vao, unsigned int vbo,
	int stride);

} // namespace tessary
