#pragma once

// Draws a texture over the whole viewport of the window: a GL_QUADS quad over normalised device
// coordinates -1..1 (v = 0 at the bottom edge, like a frame buffer texture), drawn with its own shader,
// which samples texture unit 0. Holds one count on that shader; owns its quad's GL objects.

#include "render/MeshInterface.h"
#include "render/NodeShadable.h"

class Shader;

class RenderSurface : public virtual MeshInterface, public virtual NodeShadable {
public:
	// The quad is built and loaded at once (a GL context must be current). A non-null shader is counted,
	// loaded if needed and the quad's attributes are pointed at it. Auto-released at its last release.
	explicit RenderSurface(Shader* shader);
	// Unloads (which unloads the shader too), then gives back the shader count.
	~RenderSurface() override;

	// Loads the shader, creates the vertex array and buffers, uploads the quad and points the attributes at
	// the shader; nothing when loaded. The dirty flag is left as it is.
	void load() override;
	// Deletes the GL objects and unloads the shader (for every user of it); nothing when not loaded.
	void unload() override;

	// Draws the texture over the viewport of the window (frame buffer 0, whatever is bound), without blending
	// or depth testing. Afterwards GL_BLEND is enabled and GL_DEPTH_TEST is as before. Logs an error and
	// draws nothing without a shader (or one without a program).
	void render(unsigned int textureId);
	// The mesh draw stays reachable beside the texture draw.
	using MeshInterface::render;
};
