/*
 * Compiles and links GLSL programs from sources read from files or set directly, and keeps every
 * live Shader in a static list. setSources only stores text and marks the shader dirty and
 * uncompiled. load compiles each stage, links, and caches the standard attribute and light-count
 * locations; unload or destruction deletes the program and resets those locations. clean sends
 * uniforms through configureUniforms once per dirty period, and the base class sends none.
 */
#include "render/Shader.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "core/Tessary.h"
#include "render/ShaderVariables.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

namespace {

// The largest GLuint marks a failed compile, kept apart from 0, which load uses for an absent
// geometry stage.
const GLuint NO_STAGE = static_cast<GLuint>(-1);

// Info logs come with one or more terminating zeros inside the reported length; keep only the text.
std::string trimLog(const std::vector<GLchar>& buffer) {
	// Building from data() stops at the first zero, so the terminators and the extra zero the
	// buffer adds are dropped.
	return std::string(buffer.data());
}

} // namespace

// Each constructor adds its shader here and the destructor removes it, so the list holds only live
// shaders.
std::vector<Shader*> Shader::allShaders;

Shader::Shader(const std::string& fileBase, bool hasGeometry, bool isAutoRelease) : NodeResource(isAutoRelease) {
	if(hasGeometry) {
		init(fileBase + ".vert", fileBase + ".frag", fileBase + ".geom");
	} else {
		init(fileBase + ".vert", fileBase + ".frag");
	}
	allShaders.push_back(this);
}

// No sources are set; init or setSources must supply them before load.
Shader::Shader(bool isAutoRelease) : NodeResource(isAutoRelease) {
	allShaders.push_back(this);
}

Shader::~Shader() {
	auto it = std::find(allShaders.begin(), allShaders.end(), this);
	if(it != allShaders.end()) {
		allShaders.erase(it);
	}
	// A shader released by its last holder while loaded would otherwise leave its program behind. Once the
	// window is gone there is no context to delete it in (and the program died with the context).
	if(programId != -1 && tessary::window != nullptr) {
		deleteProgram();
	}
}

void Shader::init(const std::string& vertex, const std::string& fragment) {
	vertexFile = vertex;
	fragmentFile = fragment;
	// Read in stage order (argument evaluation order is unspecified), so reports come in that order too.
	std::string vertexText = FileUtils::readFile(vertexFile);
	std::string fragmentText = FileUtils::readFile(fragmentFile);
	setSources(vertexText, fragmentText);
}

void Shader::init(const std::string& vertex, const std::string& fragment, const std::string& geometry) {
	vertexFile = vertex;
	fragmentFile = fragment;
	geometryFile = geometry;
	std::string vertexText = FileUtils::readFile(vertexFile);
	std::string fragmentText = FileUtils::readFile(fragmentFile);
	std::string geometryText = FileUtils::readFile(geometryFile);
	setSources(vertexText, fragmentText, geometryText);
}

// Only stores text; the program is not rebuilt until the shader is unloaded and loaded again,
// since load does nothing while loaded.
void Shader::setSources(const std::string& vertex, const std::string& fragment) {
	vertexSource = vertex;
	fragmentSource = fragment;
	hasGeometryShader = false;
	isDirty = true;
	isCompiled = false;
}

void Shader::setSources(const std::string& vertex, const std::string& fragment, const std::string& geometry) {
	// The two-stage version clears hasGeometryShader, so the flag is set back after it.
	setSources(vertex, fragment);
	geometrySource = geometry;
	hasGeometryShader = true;
}

void Shader::load() {
	if(!loaded) {
		GLuint vertexStage = compileStage(GL_VERTEX_SHADER, vertexSource.c_str(), static_cast<int>(vertexSource.size()));
		GLuint fragmentStage =
			compileStage(GL_FRAGMENT_SHADER, fragmentSource.c_str(), static_cast<int>(fragmentSource.size()));
		GLuint geometryStage = 0;
		if(hasGeometryShader) {
			geometryStage =
				compileStage(GL_GEOMETRY_SHADER, geometrySource.c_str(), static_cast<int>(geometrySource.size()));
		}

		// A stage that failed is left out; the link below then fails (or is refused) and is reported.
		GLuint program = glCreateProgram();
		// Set before linking so the failure path can delete the program and reset the id; -1 means
		// no program.
		programId = static_cast<int>(program);
		if(vertexStage != NO_STAGE) {
			glAttachShader(program, vertexStage);
		}
		if(fragmentStage != NO_STAGE) {
			glAttachShader(program, fragmentStage);
		}
		if(hasGeometryShader && geometryStage != NO_STAGE) {
			glAttachShader(program, geometryStage);
		}
		glLinkProgram(program);

		GLint linked = 0;
		glGetProgramiv(program, GL_LINK_STATUS, &linked);
		// A failed stage counts as failure even if the driver links the stages that remain.
		bool stageFailed = vertexStage == NO_STAGE || fragmentStage == NO_STAGE
			|| (hasGeometryShader && geometryStage == NO_STAGE);
		if(linked == 0 || stageFailed) {
			GLint length = 0;
			glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
			// One byte longer than the reported length and zero-filled, so the text ends in a
			// terminator even when the length is 0.
			std::vector<GLchar> log(static_cast<size_t>(std::max(length, 0)) + 1, 0);
			glGetProgramInfoLog(program, length, nullptr, log.data());
			glDeleteProgram(program);
			programId = -1;
			Log::error("Shader could not be loaded" + trimLog(log));
		}

		// Detaching lets the deletes below free the stage objects at once; on failure the program
		// is already deleted.
		if(programId != -1) {
			if(vertexStage != NO_STAGE) {
				glDetachShader(program, vertexStage);
			}
			if(fragmentStage != NO_STAGE) {
				glDetachShader(program, fragmentStage);
			}
		}
		// Deleting an attached stage only flags it; it goes with the program.
		for(GLuint stage : {vertexStage, fragmentStage, geometryStage}) {
			// Skips the 0 that geometryStage keeps when no geometry stage was compiled.
			if(stage != NO_STAGE && stage != 0) {
				glDeleteShader(stage);
			}
		}

		if(programId != -1) {
			// Each lookup gives -1 for a name the linked program does not actively use.
			aVertexPositionLocation = glGetAttribLocation(program, ShaderVariables::aVertexPosition.c_str());
			aVertexColorLocation = glGetAttribLocation(program, ShaderVariables::aVertexColor.c_str());
			aVertexNormalsLocation = glGetAttribLocation(program, ShaderVariables::aVertexNormals.c_str());
			aVertexUVsLocation = glGetAttribLocation(program, ShaderVariables::aVertexUVs.c_str());
			numLightsLocation = glGetUniformLocation(program, ShaderVariables::numLights.c_str());
		} else {
			aVertexPositionLocation = -1;
			aVertexColorLocation = -1;
			aVertexNormalsLocation = -1;
			aVertexUVsLocation = -1;
			numLightsLocation = -1;
		}
	}
	NodeLoadable::load();
}

void Shader::unload() {
	if(loaded) {
		// glIsProgram rejects an id that is no longer a program in the current context; then only
		// the error is logged and the id is left as it is.
		if(programId != -1 && glIsProgram(static_cast<GLuint>(programId)) == GL_TRUE) {
			deleteProgram();
		} else {
			Log::error("not actually a shader?");
		}
	}
	NodeLoadable::unload();
}

// Clears every cached location and marks the shader dirty and uncompiled, so uniforms go out again
// after the next load.
void Shader::deleteProgram() {
	glDeleteProgram(static_cast<GLuint>(programId));
	programId = -1;
	numLightsLocation = -1;
	aVertexPositionLocation = -1;
	aVertexColorLocation = -1;
	aVertexNormalsLocation = -1;
	aVertexUVsLocation = -1;
	isDirty = true;
	isCompiled = false;
}

unsigned int Shader::compileStage(unsigned int type, const char* source, int length) {
	GLuint stage = glCreateShader(type);
	const GLchar* sources[] = {source};
	const GLint lengths[] = {length};
	glShaderSource(stage, 1, sources, lengths);
	glCompileShader(stage);

	GLint compiled = 0;
	glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
	// A compiled stage is returned for attaching; a failed one is deleted, and NO_STAGE tells load
	// to leave it out.
	if(compiled != 0) {
		return stage;
	}
	GLint logLength = 0;
	glGetShaderiv(stage, GL_INFO_LOG_LENGTH, &logLength);
	std::vector<GLchar> log(static_cast<size_t>(std::max(logLength, 0)) + 1, 0);
	glGetShaderInfoLog(stage, logLength, nullptr, log.data());
	// The report carries the stage's full source, then the compiler log.
	Log::error("Shader could not be compiled.\n\n" + std::string(source, static_cast<size_t>(length)) + "\n\n\t"
		+ trimLog(log));
	glDeleteShader(stage);
	return NO_STAGE;
}

// The base shader sends no uniforms; subclasses override this.
void Shader::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {}

void Shader::clean(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) {
	// After one clean, later calls send nothing until makeDirty, setSources or deleteProgram sets
	// isDirty again.
	if(isDirty) {
		configureUniforms(stack, options, node);
		isDirty = false;
	}
}

void Shader::makeDirty() {
	isDirty = true;
}
