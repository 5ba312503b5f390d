#include "render/MeshInterface.h"

#include "core/Log.h"
#include "core/Tessary.h"
#include "render/RenderOptions.h"
#include "render/Shader.h"
#include "render/Texture.h"

#include <GL/glew.h>

#include <cstdint>
#include <string>

namespace {

const GLsizei VERTEX_STRIDE = sizeof(Vertex);

GLuint boundName(GLenum binding) {
	GLint name = 0;
	glGetIntegerv(binding, &name);
	return static_cast<GLuint>(name);
}

} // namespace

// The destructor passes skipZero, since ids of 0 there just mean "unloaded".
std::string MeshInterface::findInvalidObject(bool skipZero) const {
	if(!(skipZero && vaoId == 0) && glIsVertexArray(vaoId) != GL_TRUE) {
		return "Mesh VAO is invalid";
	}
	if(!(skipZero && vboId == 0) && glIsBuffer(vboId) != GL_TRUE) {
		return "Mesh VBO is invalid";
	}
	if(!(skipZero && iboId == 0) && glIsBuffer(iboId) != GL_TRUE) {
		return "Mesh IBO is invalid";
	}
	return "";
}

MeshInterface::MeshInterface(unsigned int drawMode)
	: NodeResource(true), wrapMode(GL_REPEAT), magFilter(GL_LINEAR), minFilter(GL_LINEAR_MIPMAP_LINEAR),
	  usage(GL_STATIC_DRAW), polygonalDrawMode(drawMode) {
	MeshInterface::load();
	MeshInterface::clean();
}

MeshInterface::~MeshInterface() {
	// Without the window the context is gone and every GL object died with it.
	if(tessary::window != nullptr) {
		const std::string invalid = findInvalidObject(true);
		if(invalid.empty()) {
			glDeleteVertexArrays(1, &vaoId);
			glDeleteBuffers(1, &vboId);
			glDeleteBuffers(1, &iboId);
		} else {
			// Stale ids may name someone else's objects now: leave the GL side alone.
			Log::warn(invalid);
		}
	}
	// The counts are ours whatever state the GL side is in; keeping them would leak the textures.
	for(Texture* texture : textures) {
		texture->decrementAndDelete();
	}
	textures.clear();
	vaoId = 0;
	vboId = 0;
	iboId = 0;
}

void MeshInterface::load() {
	if(loaded) {
		NodeLoadable::load();
		return;
	}
	const GLuint previousVao = boundName(GL_VERTEX_ARRAY_BINDING);
	const GLuint previousArrayBuffer = boundName(GL_ARRAY_BUFFER_BINDING);
	const GLuint previousElementBuffer = boundName(GL_ELEMENT_ARRAY_BUFFER_BINDING);
	glBindVertexArray(0);

	glGenVertexArrays(1, &vaoId);
	glGenBuffers(1, &vboId);
	glGenBuffers(1, &iboId);
	for(Texture* texture : textures) {
		texture->load();
	}
	// Binding the index buffer inside the vertex array records it there; the names also become live objects.
	glBindVertexArray(vaoId);
	glBindBuffer(GL_ARRAY_BUFFER, vboId);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);

	glBindVertexArray(previousVao);
	glBindBuffer(GL_ARRAY_BUFFER, previousArrayBuffer);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, previousElementBuffer);

	// Flagged before the upload, which only runs on a loaded mesh.
	NodeLoadable::load();
	clean();
}

void MeshInterface::unload() {
	if(loaded) {
		glDeleteBuffers(1, &iboId);
		glDeleteBuffers(1, &vboId);
		glDeleteVertexArrays(1, &vaoId);
		for(Texture* texture : textures) {
			texture->unload();
		}
		vaoId = 0;
		vboId = 0;
		iboId = 0;
		dirty = true;
	}
	NodeLoadable::unload();
}

void MeshInterface::clean() {
	if(!loaded || !dirty) {
		return;
	}
	const GLuint previousVao = boundName(GL_VERTEX_ARRAY_BINDING);
	glBindVertexArray(0);
	glBindBuffer(GL_ARRAY_BUFFER, vboId);
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), usage);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
		usage);
	dirty = false;
	glBindVertexArray(previousVao);
}

void MeshInterface::render(MatrixStack* stack, RenderOptions* options) {
	if(!visible) {
		return;
	}
	load();
	clean();

	const std::string invalid = findInvalidObject(false);
	if(!invalid.empty()) {
		Log::warn(invalid);
		return;
	}
	Shader* shader = options->shader;
	if(shader == nullptr) {
		Log::warn("Mesh has no shader");
		return;
	}
	// Without a program, glUseProgram would fail and the uniforms and the draw would go to whatever program
	// happens to be current.
	if(shader->programId == -1) {
		Log::warn("Mesh shader has no program");
		return;
	}

	options->lastVao = vaoId;
	const GLuint previousVao = boundName(GL_VERTEX_ARRAY_BINDING);
	glBindVertexArray(vaoId);

	options->lastProgram = static_cast<unsigned int>(shader->programId);
	glUseProgram(static_cast<GLuint>(shader->programId));
	shader->clean(stack, options, this);

	// These act on the texture bound to the active unit now: the mesh's last one when the shader binds textures.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);

	// The range must hold every index used, and any valid index addresses a vertex: the last vertex bounds it.
	const GLsizei count = static_cast<GLsizei>(indices.size());
	const GLuint end = vertices.empty() ? 0 : static_cast<GLuint>(vertices.size() - 1);
	glDrawRangeElements(polygonalDrawMode, 0, end, count, GL_UNSIGNED_INT, nullptr);

	glBindVertexArray(previousVao);
}

void MeshInterface::pushVert(Vertex vertex) {
	indices.push_back(static_cast<uint32_t>(vertices.size()));
	vertices.push_back(vertex);
	dirty = true;
}

void MeshInterface::pushTexture(Texture* texture) {
	texture->incrementReferenceCount();
	textures.push_back(texture);
}

void MeshInterface::removeTextureAt(unsigned int index) {
	Texture* texture = textures.at(index);
	textures.erase(textures.begin() + index);
	texture->decrementAndDelete();
}

void MeshInterface::setNormal(unsigned int index, float x, float y, float z) {
	Vertex& vertex = vertices.at(index);
	vertex.nx = x;
	vertex.ny = y;
	vertex.nz = z;
	dirty = true;
}

void MeshInterface::setUV(unsigned int index, float u, float v) {
	Vertex& vertex = vertices.at(index);
	vertex.u = u;
	vertex.v = v;
	dirty = true;
}

tessary::Box MeshInterface::calcBoundingBox() {
	float minimum[3] = {99999.0f, 99999.0f, 99999.0f};
	float maximum[3] = {-99999.0f, -99999.0f, -99999.0f};
	for(const Vertex& vertex : vertices) {
		const float coordinates[3] = {vertex.x, vertex.y, vertex.z};
		for(int axis = 0; axis < 3; ++axis) {
			if(maximum[axis] <= coordinates[axis]) {
				maximum[axis] = coordinates[axis];
			}
			if(coordinates[axis] <= minimum[axis]) {
				minimum[axis] = coordinates[axis];
			}
		}
	}
	return tessary::Box(minimum[0], minimum[1], minimum[2], maximum[0] - minimum[0], maximum[1] - minimum[1],
		maximum[2] - minimum[2]);
}

void MeshInterface::configureDefaultVertexAttributes(Shader* shader) {
	tessary::configureVertexAttribute(shader->aVertexPositionLocation, 3, offsetof(Vertex, x), vaoId, vboId,
		VERTEX_STRIDE);
	tessary::configureVertexAttribute(shader->aVertexColorLocation, 4, offsetof(Vertex, red), vaoId, vboId,
		VERTEX_STRIDE);
	tessary::configureVertexAttribute(shader->aVertexNormalsLocation, 3, offsetof(Vertex, nx), vaoId, vboId,
		VERTEX_STRIDE);
	tessary::configureVertexAttribute(shader->aVertexUVsLocation, 2, offsetof(Vertex, u), vaoId, vboId,
		VERTEX_STRIDE);
}

namespace tessary {

void configureVertexAttribute(int location, int components, int offset, unsigned int vao, unsigned int vbo,
	int stride) {
	if(location == -1) {
		return;
	}
	const GLuint previousVao = boundName(GL_VERTEX_ARRAY_BINDING);
	glBindVertexArray(vao);
	const GLuint previousArrayBuffer = boundName(GL_ARRAY_BUFFER_BINDING);
	glBindBuffer(GL_ARRAY_BUFFER, vbo);
	glEnableVertexAttribArray(static_cast<GLuint>(location));
	glVertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, GL_FALSE, stride,
		reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
	glBindVertexArray(previousVao);
	glBindBuffer(GL_ARRAY_BUFFER, previousArrayBuffer);
}

} // namespace tessary
