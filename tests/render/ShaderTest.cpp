// GL programs from source files written by the test, compiled in a real context under Xvfb: stages,
// reloading, failure reports, the shader list and attribute lookups.

#include "render/Shader.h"

#include "render/MatrixStack.h"
#include "render/RenderOptions.h"
#include "render/ShaderVariables.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads aVertexPosition, aVertexUVs and numLights; aVertexColor and aVertexNormals are not used.
const std::string VERTEX = R"(#version 150
in vec3 aVertexPosition;
in vec2 aVertexUVs;
uniform int numLights;
out vec2 fragUV;
void main(){
	fragUV = aVertexUVs * float(numLights);
	gl_Position = vec4(aVertexPosition, 1.0);
})";

// Reads the fragUV the vertex stage writes, so it links with VERTEX alone; because the colour
// depends on fragUV, the vertex stage's reads of aVertexUVs and numLights stay active and keep
// their locations.
const std::string FRAGMENT = R"(#version 150
in vec2 fragUV;
out vec4 outColor;
void main(){
	outColor = vec4(fragUV, 0.0, 1.0);
})";

// Reads geomUV, which only the geometry stage writes: this links only with the geometry stage attached.
const std::string FRAGMENT_AFTER_GEOMETRY = R"(#version 150
in vec2 geomUV;
out vec4 outColor;
void main(){
	outColor = vec4(geomUV, 0.0, 1.0);
})";

// Passes each triangle through unchanged, copying fragUV into geomUV; the max_vertices of 3 is the
// value the first test reads back from the linked program.
const std::string GEOMETRY = R"(#version 150
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
in vec2 fragUV[];
out vec2 geomUV;
void main(){
	for(int i = 0; i < 3; ++i){
		gl_Position = gl_in[i].gl_Position;
		geomUV = fragUV[i];
		EmitVertex();
	}
	EndPrimitive();
})";

// Fails to compile in whichever stage slot it is written to; its full text is part of the expected
// compile-error prefix, so changing it changes what the broken-stage test matches.
const std::string BROKEN = "#version 150\nvoid main(){ this is not glsl; }";

// Counts the uniform uploads the base class asks for, and the arguments they came with.
class CountingShader : public Shader {
public:
	using Shader::Shader;
	// Records each call instead of uploading anything, so tests can count how often clean reaches
	// the upload step and check that its arguments are passed through unchanged.
	void configureUniforms(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) override {
		++uploads;
		lastStack = stack;
		lastOptions = options;
		lastNode = node;
	}
	// Starts at zero and grows by one per configureUniforms call; the tests compare it against
	// exact counts.
	int uploads = 0;
	MatrixStack* lastStack = nullptr;
	RenderOptions* lastOptions = nullptr;
	NodeRenderable* lastNode = nullptr;
};

// Always writes all three stage files, even when the geometry text is empty, so a later case with
// the same base overwrites every file of the earlier one.
void writeShaderFiles(const std::string& base, const std::string& vertex, const std::string& fragment,
	const std::string& geometry) {
	TempDir::writeFile(base + ".vert", vertex);
	TempDir::writeFile(base + ".frag", fragment);
	TempDir::writeFile(base + ".geom", geometry);
}

// -1 is the shader's "no program" value; it is tested before glIsProgram so that a cast -1 is
// never passed to GL.
bool isProgram(int id) {
	return id != -1 && glIsProgram(static_cast<GLuint>(id)) == GL_TRUE;
}

// Every location the shader looked up equals a direct lookup of the literal name in its program.
void expectLocationsOf(const Shader& shader) {
	// For a name the compiler dropped, both sides are -1, so this check holds for used and unused
	// inputs alike.
	GLuint program = static_cast<GLuint>(shader.programId);
	EXPECT_EQ(shader.aVertexPositionLocation, glGetAttribLocation(program, "aVertexPosition"));
	EXPECT_EQ(shader.aVertexColorLocation, glGetAttribLocation(program, "aVertexColor"));
	EXPECT_EQ(shader.aVertexNormalsLocation, glGetAttribLocation(program, "aVertexNormals"));
	EXPECT_EQ(shader.aVertexUVsLocation, glGetAttribLocation(program, "aVertexUVs"));
	EXPECT_EQ(shader.numLightsLocation, glGetUniformLocation(program, "numLights"));
}

// The state after an unload or a failed build: every lookup is reset to -1.
void expectNoLocations(const Shader& shader) {
	EXPECT_EQ(shader.aVertexPositionLocation, -1);
	EXPECT_EQ(shader.aVertexColorLocation, -1);
	EXPECT_EQ(shader.aVertexNormalsLocation, -1);
	EXPECT_EQ(shader.aVertexUVsLocation, -1);
	EXPECT_EQ(shader.numLightsLocation, -1);
}

// Compares at most the prefix's length; a text shorter than the prefix gives a nonzero result and
// so false.
bool startsWith(const std::string& text, const std::string& prefix) {
	return text.compare(0, prefix.size(), prefix) == 0;
}

using ShaderTest = EngineFixture;

} // namespace

TEST_F(ShaderTest, FileShaderReadsItsStagesAndLinks) {
	struct Case {
		const char* base;
		bool geometry;
		std::string fragment;
		std::string geometryFileText;
	};
	// Without a geometry stage a ".geom" beside the others must be ignored, so it holds no GLSL at all.
	const Case cases[] = {
		{"shaders/plain", false, FRAGMENT, "not a shader"},
		{"shaders/geo", true, FRAGMENT_AFTER_GEOMETRY, GEOMETRY},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.base);
		const std::string base = c.base;
		// The plain case writes "not a shader" as its geometry file, so a load that compiled it
		// would log an error and fail the empty-log check below.
		writeShaderFiles(base, VERTEX, c.fragment, c.geometryFileText);
		LogCapture log;

		Shader shader(base, c.geometry, false);
		EXPECT_EQ(shader.vertexFile, base + ".vert");
		EXPECT_EQ(shader.fragmentFile, base + ".frag");
		EXPECT_EQ(shader.vertexSource, VERTEX);
		EXPECT_EQ(shader.fragmentSource, c.fragment);
		EXPECT_EQ(shader.hasGeometryShader, c.geometry);
		EXPECT_EQ(shader.geometryFile, c.geometry ? base + ".geom" : "");
		EXPECT_EQ(shader.geometrySource, c.geometry ? GEOMETRY : "");
		// A shader read from files starts dirty and unloaded, so its first clean after load
		// uploads.
		EXPECT_TRUE(shader.isDirty);
		EXPECT_FALSE(shader.loaded);
		EXPECT_EQ(shader.programId, -1); // nothing compiled before load

		shader.load();
		EXPECT_TRUE(shader.loaded);
		ASSERT_TRUE(isProgram(shader.programId));
		GLint linked = 0;
		glGetProgramiv(static_cast<GLuint>(shader.programId), GL_LINK_STATUS, &linked);
		EXPECT_EQ(linked, GL_TRUE);
		// The program reports the geometry stage's declared vertex limit, which proves that stage
		// was linked in.
		if(c.geometry) {
			GLint verticesOut = 0;
			glGetProgramiv(static_cast<GLuint>(shader.programId), GL_GEOMETRY_VERTICES_OUT, &verticesOut);
			EXPECT_EQ(verticesOut, 3);
		}
		EXPECT_TRUE(log.errors().empty());
		shader.unload();
	}
}

TEST_F(ShaderTest, LocationsAreLookedUpByTheTableNames) {
	writeShaderFiles("shaders/plain", VERTEX, FRAGMENT, "");
	Shader shader("shaders/plain", false, false);
	shader.load();
	ASSERT_TRUE(isProgram(shader.programId));

	expectLocationsOf(shader);
	// The fixture's program reads position, UVs and numLights and nothing else.
	EXPECT_GE(shader.aVertexPositionLocation, 0);
	EXPECT_GE(shader.aVertexUVsLocation, 0);
	EXPECT_GE(shader.numLightsLocation, 0);
	EXPECT_EQ(shader.aVertexColorLocation, -1);
	EXPECT_EQ(shader.aVertexNormalsLocation, -1);
	shader.unload();
}

TEST_F(ShaderTest, LoadUnloadLoadBuildsANewProgramThatUploadsAgain) {
	writeShaderFiles("shaders/plain", VERTEX, FRAGMENT, "");
	LogCapture log;
	MatrixStack stack;
	RenderOptions options;
	CountingShader shader("shaders/plain", false, false);

	shader.load();
	const int first = shader.programId;
	ASSERT_TRUE(isProgram(first));
	shader.load(); // loading a loaded shader builds nothing
	EXPECT_EQ(shader.programId, first);
	EXPECT_TRUE(shader.loaded);

	glUseProgram(static_cast<GLuint>(shader.programId));
	// The program is made current before clean, as it would be for a draw; dirty at this point, so
	// exactly one upload follows.
	shader.clean(&stack, &options, nullptr);
	EXPECT_EQ(shader.uploads, 1);
	EXPECT_FALSE(shader.isDirty);

	// New text does not touch the live program; it is used at the next load after an unload.
	const std::string positionOnly =
		"#version 150\nin vec3 aVertexPosition;\nvoid main(){ gl_Position = vec4(aVertexPosition, 1.0); }";
	shader.setSources(positionOnly, "#version 150\nout vec4 outColor;\nvoid main(){ outColor = vec4(1.0); }");
	EXPECT_EQ(shader.programId, first);
	// Locations still belong to the first program: the old UV lookup stays valid until the next
	// unload.
	EXPECT_GE(shader.aVertexUVsLocation, 0);

	glUseProgram(0);
	shader.unload();
	EXPECT_FALSE(shader.loaded);
	EXPECT_EQ(shader.programId, -1);
	// The old id no longer names a program, so unload deleted it rather than just forgetting it.
	EXPECT_FALSE(glIsProgram(static_cast<GLuint>(first)));
	expectNoLocations(shader);
	EXPECT_TRUE(shader.isDirty);
	EXPECT_FALSE(shader.isCompiled);
	shader.unload(); // unloading an unloaded shader changes nothing
	EXPECT_FALSE(shader.loaded);

	shader.load();
	ASSERT_TRUE(isProgram(shader.programId));
	expectLocationsOf(shader);
	EXPECT_GE(shader.aVertexPositionLocation, 0);
	EXPECT_EQ(shader.aVertexUVsLocation, -1); // the new text reads no UVs
	// A fresh load leaves the shader dirty again, so the next clean uploads and the count goes
	// from 1 to 2.
	EXPECT_TRUE(shader.isDirty);
	glUseProgram(static_cast<GLuint>(shader.programId));
	shader.clean(&stack, &options, nullptr);
	EXPECT_EQ(shader.uploads, 2);
	glUseProgram(0);
	EXPECT_TRUE(log.errors().empty());
	shader.unload();
}

// Some drivers link the stages that did compile into a working program of their own; a broken stage must
// still leave the shader without one.
TEST_F(ShaderTest, BrokenStageIsReportedAndLeavesNoProgram) {
	struct Case {
		const char* stage;
		std::string vertex, fragment, geometry;
		bool hasGeometry;
	};
	const Case cases[] = {
		{"vertex", BROKEN, FRAGMENT, "", false},
		{"fragment", VERTEX, BROKEN, "", false},
		{"geometry", VERTEX, FRAGMENT_AFTER_GEOMETRY, BROKEN, true},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.stage);
		writeShaderFiles("shaders/broken", c.vertex, c.fragment, c.geometry);
		Shader shader("shaders/broken", c.hasGeometry, false);
		// The capture starts after construction, so only messages from load and unload are
		// counted; the files exist, so construction itself logs nothing.
		LogCapture log;

		shader.load();
		std::vector<std::string> errors = log.errors();
		// Exactly two messages: the compile failure carrying the broken source followed by the
		// compiler's info log, then the load failure.
		ASSERT_EQ(errors.size(), 2u);
		const std::string compilePrefix = "Shader could not be compiled.\n\n" + BROKEN + "\n\n\t";
		EXPECT_TRUE(startsWith(errors[0], compilePrefix)) << errors[0];
		EXPECT_GT(errors[0].size(), compilePrefix.size()) << "the compiler's info log is missing";
		EXPECT_TRUE(startsWith(errors[1], "Shader could not be loaded")) << errors[1];
		// A failed build still counts as loaded, but with no program and every location reset.
		EXPECT_TRUE(shader.loaded);
		EXPECT_EQ(shader.programId, -1);
		expectNoLocations(shader);

		shader.unload();
		// Unloading with no program logs one more message while still clearing the loaded flag.
		ASSERT_EQ(log.errors().size(), 3u);
		EXPECT_EQ(log.errors()[2], "not actually a shader?");
		EXPECT_FALSE(shader.loaded);
	}
}

TEST_F(ShaderTest, MissingFilesAreReportedAndLeaveNoProgram) {
	LogCapture log;
	Shader shader("shaders/missing", false, false);
	// The constructor reads the files at once and logs one error per missing stage; no geometry
	// stage was requested, so there are two.
	ASSERT_EQ(log.errors().size(), 2u);
	EXPECT_EQ(log.errors()[0], "File \"shaders/missing.vert\" could not be opened for reading.");
	EXPECT_EQ(log.errors()[1], "File \"shaders/missing.frag\" could not be opened for reading.");
	EXPECT_EQ(shader.vertexSource, "");

	// Empty sources still mark the shader loaded, with -1 as its program and a load error logged
	// last.
	shader.load();
	EXPECT_TRUE(shader.loaded);
	EXPECT_EQ(shader.programId, -1);
	EXPECT_TRUE(startsWith(log.errors().back(), "Shader could not be loaded")) << log.errors().back();
}

TEST_F(ShaderTest, DestroyingALoadedShaderFreesItsProgram) {
	writeShaderFiles("shaders/plain", VERTEX, FRAGMENT, "");
	auto* shader = new Shader("shaders/plain", false, true);
	shader->load();
	const int program = shader->programId;
	ASSERT_TRUE(isProgram(program));
	// A true result here means the object was destroyed, and the check that follows shows its
	// program was freed with it.
	EXPECT_TRUE(shader->decrementAndDelete());
	EXPECT_FALSE(glIsProgram(static_cast<GLuint>(program)));
}

// A plain test with no fixture or GL context; it needs the global list empty at the start, so any
// shader another test leaves alive fails it.
TEST(ShaderList, HoldsLiveShadersInConstructionOrder) {
	ASSERT_TRUE(Shader::allShaders.empty());
	auto* first = new Shader(false);
	auto* second = new Shader(true);
	auto* third = new Shader(false);
	EXPECT_EQ(Shader::allShaders, (std::vector<Shader*>{first, second, third}));

	delete first;
	// Deleting removes only that entry and keeps the others in their construction order.
	EXPECT_EQ(Shader::allShaders, (std::vector<Shader*>{second, third}));
	delete third;
	EXPECT_EQ(Shader::allShaders, (std::vector<Shader*>{second}));
	EXPECT_TRUE(second->decrementAndDelete());
	EXPECT_TRUE(Shader::allShaders.empty());
}

TEST(ShaderClean, UploadsOnlyWhenDirty) {
	MatrixStack stack;
	RenderOptions options;
	CountingShader shader(false);
	// A shader built without files starts clean, so clean does nothing until makeDirty is called.
	EXPECT_FALSE(shader.isDirty);
	shader.clean(&stack, &options, nullptr);
	EXPECT_EQ(shader.uploads, 0);

	shader.makeDirty();
	shader.clean(&stack, &options, nullptr);
	EXPECT_EQ(shader.uploads, 1);
	EXPECT_EQ(shader.lastStack, &stack);
	EXPECT_EQ(shader.lastOptions, &options);
	// A clean that uploads clears the flag, so the next clean makes no upload and the count stays
	// at 1.
	EXPECT_FALSE(shader.isDirty);
	shader.clean(&stack, &options, nullptr);
	EXPECT_EQ(shader.uploads, 1);
}

TEST(ShaderSources, NewTextMarksDirtyAndNotCompiled) {
	Shader shader(false);
	shader.isCompiled = true;
	// The three-argument form turns the geometry stage on; the two-argument form below turns it
	// off, and both mark the shader dirty and not compiled.
	shader.setSources("v", "f", "g");
	EXPECT_EQ(shader.geometrySource, "g");
	EXPECT_TRUE(shader.hasGeometryShader);
	EXPECT_TRUE(shader.isDirty);
	EXPECT_FALSE(shader.isCompiled);

	shader.isCompiled = true;
	shader.isDirty = false;
	shader.setSources("v2", "f2");
	EXPECT_EQ(shader.vertexSource, "v2");
	EXPECT_EQ(shader.fragmentSource, "f2");
	EXPECT_FALSE(shader.hasGeometryShader);
	EXPECT_TRUE(shader.isDirty);
	EXPECT_FALSE(shader.isCompiled);
}
