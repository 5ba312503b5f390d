#include "render/RenderSurface.h"

#include "core/Log.h"
#include "core/Tessary.h"
#include "render/Shader.h"

#include <GL/glew.h>

#include <string>

namespace {

bool isMipmapFilter(GLint filter) {
	return filter == GL_NEAREST_MIPMAP_NEAREST || filter == GL_LINEAR_MIPMAP_NEAREST ||
		filter == GL_NEAREST_MIPMAP_LINEAR || filter == GL_LINEAR_MIPMAP_LINEAR;
}

} // namespace

RenderSurface::RenderSurface(Shader* surfaceShader)
	: NodeResource(true), MeshInterface(GL_QUADS), NodeShadable(surfaceShader) {
	// Corners clockwise from the top left; v = 0 on the bottom edge, where a frame buffer keeps its first row.
	pushVert(Vertex(-1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0, 1));
	pushVert(Vertex(1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1));
	pushVert(Vertex(1, -1, 0, 1, 1, 1, 1, 0, 0, 1, 1, 0));
	pushVert(Vertex(-1, -1, 0, 1, 1, 1, 1, 0, 0, 1, 0, 0));
	if(shader != nullptr) {
		load();
		if(!shader->loaded || shader->isDirty) {
			shader->load();
		}
		configureDefaultVertexAttributes(shader);
	}
}

RenderSurface::~RenderSurface() {
	// Without the window the context, and every GL object with it, is gone already.
	if(tessary::window != nullptr) {
		unload();
	}
	if(shader != nullptr) {
		shader->decrementAndDelete();
		shader = nullptr; // the mixin's destructor must not release it again
	}
}

void RenderSurface::load() {
	if(!loaded) {
		if(shader != nullptr) {
			shader->load();
			if(shader->programId != -1) {
				glUseProgram(static_cast<GLuint>(shader->programId));
			}
		}
		// The mesh makes the vertex array and buffers and uploads the quad.
		MeshInterface::load();
		if(shader != nullptr) {
			configureDefaultVertexAttributes(shader);
		}
	}
	NodeLoadable::load();
}

void RenderSurface::unload() {
	if(loaded) {
		MeshInterface::unload();
		if(shader != nullptr) {
			shader->unload();
		}
	}
	NodeLoadable::unload();
}

void RenderSurface::render(unsigned int textureId) {
	// Nothing to draw with; drawing anyway would use whatever program happens to be current.
	if(shader == nullptr) {
		Log::error("RenderSurface has no shader");
		return;
	}
	load();
	clean();

	const std::string invalid = findInvalidObject(false);
	if(!invalid.empty()) {
		Log::warn(invalid);
		return;
	}
	// A shader that failed to link, or that another user unloaded, has no program to draw with either.
	if(shader->programId == -1) {
		Log::error("RenderSurface shader has no program");
		return;
	}

	glUseProgram(static_cast<GLuint>(shader->programId));
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glBindVertexArray(vaoId);

	glDisable(GL_BLEND);
	const bool depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
	if(depthTest) {
		glDisable(GL_DEPTH_TEST);
	}

	glActiveTexture(GL_TEXTURE0);
	glBindTexture(GL_TEXTURE_2D, textureId);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
	// A frame buffer texture changes every frame, so its mipmaps must be rebuilt for each draw.
	if(isMipmapFilter(minFilter)) {
		glGenerateMipmap(GL_TEXTURE_2D);
	}

	const GLsizei count = static_cast<GLsizei>(indices.size());
	glDrawRangeElements(polygonalDrawMode, 0, static_cast<GLuint>(vertices.size() - 1), count, GL_UNSIGNED_INT,
		nullptr);

	if(depthTest) {
		glEnable(GL_DEPTH_TEST);
	}
	glEnable(GL_BLEND);
	glBindVertexArray(0);
}
