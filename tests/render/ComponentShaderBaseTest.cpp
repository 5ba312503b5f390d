// Component shaders in a real GL context: the generated text compared character for character (the bare
// frame, every kind's pieces in each of the five places, the order of the list), linking of the lists the
// engine uses, failure reports, and the load / clean / unload / destroy protocol over the component list.

#include "render/ComponentShaderBase.h"

#include "render/ComponentShaderText.h"
#include "render/MatrixStack.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentAlpha.h"
#include "render/ShaderComponentDepthOffset.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentText.h"
#include "render/ShaderComponentTexture.h"
#include "render/ShaderComponentTint.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The frame both texts are built in, written out literally.
std::string vertexFrame(const std::string& declarations, const std::string& body) {
	return "#version 150\n"
		"in vec3 aVertexPosition;\n"
		"in vec4 aVertexColor;\n"
		"in vec3 aVertexNormals;\n"
		"in vec2 aVertexUVs;\n"
		"out vec3 fragVert;\n"
		"out vec3 fragNormal;\n"
		"out vec4 fragColor;\n"
		"out vec2 fragUV;\n"
		+ declarations
		+ "void main(){\n"
		"\tfragVert= aVertexPosition;\n"
		"\tfragNormal = aVertexNormals;\n"
		"\tfragColor= aVertexColor;\n"
		"\tfragUV = aVertexUVs;\n"
		+ body + "}";
}

std::string fragmentFrame(const std::string& declarations, const std::string& body, const std::string& mods) {
	return "#version 150\n"
		"in vec3 fragVert;\n"
		"in vec3 fragNormal;\n"
		"in vec4 fragColor;\n"
		"in vec2 fragUV;\n"
		"out vec4 outColor;\n"
		+ declarations
		+ "void main(){\n"
		"vec4 modFrag = fragColor;\n"
		+ body + "outColor = vec4(1);\n" + mods + "}";
}

const std::string MVP_DECLARATIONS = "#define SHADER_COMPONENT_MVP\n"
	"uniform mat4 modelMat;\n"
	"uniform mat4 viewMat;\n"
	"uniform mat4 projectionMat;\n"
	"uniform mat4 MVP;\n";

const std::string TEXTURE_SAMPLING = "if(numTextures > 0){\n"
	"\tif (numTextures > 0){\n"
	"\t\tmodFrag = vec4(texture(textureSampler[0], fragUV).rgba);\n"
	"\t}\n"
	"\tif (numTextures > 1){\n"
	"\t\tmodFrag = mix(modFrag, texture(textureSampler[1], fragUV).rgba, 0.5);\n"
	"\t}\n"
	"\tif (numTextures > 2){\n"
	"\t\tmodFrag = mix(modFrag, texture(textureSampler[2], fragUV).rgba, 0.5);\n"
	"\t}\n"
	"\tif (numTextures > 3){\n"
	"\t\tmodFrag = mix(modFrag, texture(textureSampler[3], fragUV).rgba, 0.5);\n"
	"\t}\n"
	"\tif (numTextures > 4){\n"
	"\t\tmodFrag = mix(modFrag, texture(textureSampler[4], fragUV).rgba, 0.5);\n"
	"\t}\n"
	"}\n";

using Factory = std::function<ShaderComponent*(ComponentShaderBase*)>;

// What each kind contributes to the five places.
struct Kind {
	const char* name;
	Factory make;
	std::string vertexDeclarations;
	std::string fragmentDeclarations;
	std::string vertexBody;
	std::string fragmentBody;
	std::string outColorMod;
};

const std::vector<Kind>& kinds() {
	static const std::vector<Kind> table = {
		{"MVP", [](ComponentShaderBase* s) { return new ShaderComponentMVP(s); }, MVP_DECLARATIONS, MVP_DECLARATIONS,
			"\tgl_Position = MVP * vec4(aVertexPosition, 1.0);\n", "", ""},
		{"Texture", [](ComponentShaderBase* s) { return new ShaderComponentTexture(s, -1); },
			"#define SHADER_COMPONENT_TEXTURE\n",
			"#define SHADER_COMPONENT_TEXTURE\nuniform sampler2D textureSampler[5];\nuniform int numTextures;\n", "",
			TEXTURE_SAMPLING, "outColor *= modFrag;\n"},
		{"Text", [](ComponentShaderBase* s) { return new ShaderComponentText(s); }, "#define SHADER_COMPONENT_TEXT\n",
			"#define SHADER_COMPONENT_TEXT\n#ifndef SHADER_COMPONENT_TEXTURE\nuniform sampler2D textureSampler[5];\n"
			"uniform int numTextures;\n#endif\nuniform vec3 textColor;\n",
			"",
			"vec4 textModFrag = vec4(0, 0, 0, 0);\nif(numTextures > 0){\n"
			"textModFrag = vec4(textColor.rgb, texture(textureSampler[0], fragUV).r);\n}\n",
			"outColor *= textModFrag;\n"},
		{"Tint", [](ComponentShaderBase* s) { return new ShaderComponentTint(s, 0.1f, 0.2f, 0.3f); },
			"#define SHADER_COMPONENT_TINT\n",
			"#define SHADER_COMPONENT_TINT\nuniform float tintRed;\nuniform float tintGreen;\nuniform float tintBlue;\n", "",
			"", "// modify rgb\noutColor.r += tintRed;\noutColor.g += tintGreen;\noutColor.b += tintBlue;\n"},
		{"Alpha", [](ComponentShaderBase* s) { return new ShaderComponentAlpha(s, 0.5f); },
			"#define SHADER_COMPONENT_ALPHA\n", "#define SHADER_COMPONENT_ALPHA\nuniform float alpha;\n", "", "",
			"// multiply alpha\noutColor.w *= alpha;\n"},
		{"DepthOffset", [](ComponentShaderBase* s) { return new ShaderComponentDepthOffset(s); }, "",
			"#define SHADER_COMPONENT_DEPTH_OFFSET\nuniform float depthOffset;\n", "", "",
			"gl_FragDepth = gl_FragCoord.z + depthOffset;\n"},
	};
	return table;
}

// A shader over the given kinds, in the given order.
std::unique_ptr<ComponentShaderBase> shaderOf(const std::vector<const Kind*>& list) {
	auto shader = std::make_unique<ComponentShaderBase>(false);
	for(const Kind* k : list) {
		shader->addComponent(k->make(shader.get()));
	}
	shader->compileShader();
	return shader;
}

// Writes every call into a shared journal, so the order of uploads and deletions can be compared.
class RecordingComponent : public ShaderComponent {
public:
	RecordingComponent(ComponentShaderBase* shader, std::string name, std::vector<std::string>* journal)
		: ShaderComponent(shader), name(std::move(name)), journal(journal) {}
	~RecordingComponent() override { journal->push_back(name + " deleted"); }
	std::string getVertexVariablesString() override { return ""; }
	std::string getFragmentVariablesString() override { return ""; }
	std::string getVertexBodyString() override { return ""; }
	std::string getFragmentBodyString() override { return ""; }
	std::string getOutColorMod() override { return ""; }
	void load() override {
		journal->push_back(name + " load, program " + (shader->programId == -1 ? "none" : "linked"));
		ShaderComponent::load();
	}
	void unload() override {
		journal->push_back(name + " unload");
		ShaderComponent::unload();
	}
	void configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) override {
		journal->push_back(name + " upload");
	}
	std::string name;
	std::vector<std::string>* journal;
};

// Compiles one stage outside the engine and returns its info log, for comparing the engine's reports.
std::string compileLog(GLenum type, const std::string& source, GLuint* keep = nullptr) {
	GLuint stage = glCreateShader(type);
	const GLchar* text = source.c_str();
	GLint length = static_cast<GLint>(source.size());
	glShaderSource(stage, 1, &text, &length);
	glCompileShader(stage);
	GLint size = 0;
	glGetShaderiv(stage, GL_INFO_LOG_LENGTH, &size);
	std::string log(static_cast<size_t>(size) + 1, '\0');
	glGetShaderInfoLog(stage, size + 1, nullptr, &log[0]);
	if(keep != nullptr) {
		*keep = stage;
	} else {
		glDeleteShader(stage);
	}
	return log.c_str();
}

float uniformFloat(int program, const char* name) {
	float value = -100;
	glGetUniformfv(static_cast<GLuint>(program), glGetUniformLocation(static_cast<GLuint>(program), name), &value);
	return value;
}

class ComponentShaderBaseTest : public EngineFixture {
protected:
	void SetUp() override {
		writeConfig(R"({"resolution":{"x":8,"y":8}})");
		EngineFixture::SetUp();
	}
	MatrixStack stack;
	RenderOptions options;
};

} // namespace

// With no components the texts are the frame alone, and each ends with its closing brace.
TEST_F(ComponentShaderBaseTest, EmptyListGivesTheBareFrame) {
	ComponentShaderBase shader(false);
	EXPECT_EQ(shader.buildVertexShader(), vertexFrame("", ""));
	EXPECT_EQ(shader.buildFragmentShader(), fragmentFrame("", "", ""));
	EXPECT_EQ(shader.buildVertexShader().back(), '}');
	EXPECT_EQ(shader.buildFragmentShader().back(), '}');

	LogCapture log;
	shader.compileShader();
	shader.load();
	EXPECT_NE(shader.programId, -1);
	EXPECT_TRUE(log.errors().empty());
}

// Each kind alone puts its five pieces in their five places, and the program links.
TEST_F(ComponentShaderBaseTest, EachKindPlacesItsPiecesInTheFivePlaces) {
	for(const Kind& k : kinds()) {
		SCOPED_TRACE(k.name);
		auto shader = shaderOf({&k});
		EXPECT_EQ(shader->vertexSource, vertexFrame(k.vertexDeclarations, k.vertexBody));
		EXPECT_EQ(shader->fragmentSource, fragmentFrame(k.fragmentDeclarations, k.fragmentBody, k.outColorMod));

		LogCapture log;
		shader->load();
		EXPECT_NE(shader->programId, -1);
		EXPECT_TRUE(log.errors().empty()) << log.errors().front();
		shader->unload();
	}
}

// The list order is the order of the pieces in every place: all kinds forwards, then backwards.
TEST_F(ComponentShaderBaseTest, ListOrderIsTheOrderOfEveryPiece) {
	std::vector<const Kind*> forwards;
	for(const Kind& k : kinds()) {
		forwards.push_back(&k);
	}
	std::vector<const Kind*> backwards(forwards.rbegin(), forwards.rend());
	for(const auto& order : {forwards, backwards}) {
		std::string vertexDeclarations, fragmentDeclarations, vertexBody, fragmentBody, mods;
		for(const Kind* k : order) {
			vertexDeclarations += k->vertexDeclarations;
			fragmentDeclarations += k->fragmentDeclarations;
			vertexBody += k->vertexBody;
			fragmentBody += k->fragmentBody;
			mods += k->outColorMod;
		}
		auto shader = shaderOf(order);
		EXPECT_EQ(shader->buildVertexShader(), vertexFrame(vertexDeclarations, vertexBody));
		EXPECT_EQ(shader->buildFragmentShader(), fragmentFrame(fragmentDeclarations, fragmentBody, mods));
	}
}

// The combinations the engine draws with link cleanly and find the uniforms they use.
TEST_F(ComponentShaderBaseTest, EngineCombinationsLinkWithoutErrors) {
	struct Case {
		const char* name;
		std::function<void(ComponentShaderBase*)> fill;
	};
	const std::vector<Case> cases = {
		{"MVP, Texture", [](ComponentShaderBase* s) {
			 s->addComponent(new ShaderComponentMVP(s));
			 s->addComponent(new ShaderComponentTexture(s, -1));
		 }},
		{"Texture, MVP", [](ComponentShaderBase* s) {
			 s->addComponent(new ShaderComponentTexture(s, -1));
			 s->addComponent(new ShaderComponentMVP(s));
		 }},
		{"MVP, Texture, Tint, Alpha, DepthOffset", [](ComponentShaderBase* s) {
			 s->addComponent(new ShaderComponentMVP(s));
			 s->addComponent(new ShaderComponentTexture(s, -1));
			 s->addComponent(new ShaderComponentTint(s, 0, 0, 0));
			 s->addComponent(new ShaderComponentAlpha(s, 1));
			 s->addComponent(new ShaderComponentDepthOffset(s));
		 }},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		LogCapture log;
		ComponentShaderBase shader(false);
		c.fill(&shader);
		shader.compileShader();
		shader.load();
		EXPECT_TRUE(log.errors().empty()) << log.errors().front();
		ASSERT_NE(shader.programId, -1);
		EXPECT_NE(shader.aVertexPositionLocation, -1);
		EXPECT_NE(shader.aVertexColorLocation, -1);
		for(ShaderComponent* component : shader.components) {
			EXPECT_TRUE(component->loaded);
			if(auto* mvp = dynamic_cast<ShaderComponentMVP*>(component)) {
				EXPECT_NE(mvp->mvpLocation, -1);
			}
			if(auto* texture = dynamic_cast<ShaderComponentTexture*>(component)) {
				EXPECT_NE(texture->numTexturesLocation, -1);
				EXPECT_NE(texture->textureSamplerLocation, -1);
			}
			if(auto* tint = dynamic_cast<ShaderComponentTint*>(component)) {
				EXPECT_NE(tint->blueLocation, -1);
			}
			if(auto* alpha = dynamic_cast<ShaderComponentAlpha*>(component)) {
				EXPECT_NE(alpha->alphaLocation, -1);
			}
		}
		shader.unload();
	}

	// The glyph shader is built, linked and loaded by its constructor.
	LogCapture log;
	auto* text = new ComponentShaderText();
	EXPECT_TRUE(log.errors().empty()) << log.errors().front();
	EXPECT_NE(text->programId, -1);
	EXPECT_TRUE(text->loaded);
	EXPECT_TRUE(text->isCompiled);
	EXPECT_TRUE(text->isDirty);
	EXPECT_TRUE(text->autoRelease);
	ASSERT_EQ(text->components.size(), 3u);
	EXPECT_EQ(text->components[0], text->textComponent);
	EXPECT_NE(dynamic_cast<ShaderComponentMVP*>(text->components[1]), nullptr);
	EXPECT_NE(dynamic_cast<ShaderComponentDepthOffset*>(text->components[2]), nullptr);
	EXPECT_NE(text->textComponent->textColorLocation, -1);
	text->unload();
	text->decrementAndDelete();
}

// A text component ahead of a texture component declares the sampler array twice: the fragment stage
// fails, both failures are reported with the compiler's and linker's own words, and nothing is linked.
TEST_F(ComponentShaderBaseTest, DuplicateDeclarationsReportCompileAndLinkFailure) {
	ComponentShaderBase shader(false);
	auto* text = new ShaderComponentText(&shader);
	auto* texture = new ShaderComponentTexture(&shader, -1);
	shader.addComponent(text);
	shader.addComponent(texture);
	shader.compileShader();

	// The expected reports, from compiling the same texts outside the engine.
	const std::string compilerLog = compileLog(GL_FRAGMENT_SHADER, shader.fragmentSource);
	ASSERT_FALSE(compilerLog.empty());
	GLuint vertexStage = 0;
	compileLog(GL_VERTEX_SHADER, shader.vertexSource, &vertexStage);
	GLuint program = glCreateProgram();
	glAttachShader(program, vertexStage);
	glLinkProgram(program);
	GLint size = 0;
	glGetProgramiv(program, GL_INFO_LOG_LENGTH, &size);
	std::string linkerLog(static_cast<size_t>(size) + 1, '\0');
	glGetProgramInfoLog(program, size + 1, nullptr, &linkerLog[0]);
	glDeleteProgram(program);
	glDeleteShader(vertexStage);

	LogCapture log;
	shader.load();
	const std::vector<std::string> expected = {
		"Shader could not be compiled.\n\n" + shader.fragmentSource + "\n\n\t" + compilerLog,
		"Shader could not be loaded" + std::string(linkerLog.c_str()),
	};
	EXPECT_EQ(log.errors(), expected);
	EXPECT_EQ(shader.programId, -1);
	EXPECT_TRUE(shader.loaded);
	EXPECT_EQ(text->numTexturesLocation, -1);
	EXPECT_EQ(text->textColorLocation, -1);
	EXPECT_EQ(texture->numTexturesLocation, -1);
	EXPECT_EQ(texture->textureSamplerLocation, -1);

	// Cleaning a shader without a program uploads nothing anywhere and reports nothing.
	shader.clean(&stack, &options, nullptr);
	EXPECT_EQ(log.errors().size(), 2u);
}

// Generating the text makes no program; loading looks up locations in the new program and leaves the
// shader dirty; the first clean uploads the whole list, then each component's own clean runs.
TEST_F(ComponentShaderBaseTest, LoadAndCleanWalkTheListInOrder) {
	std::vector<std::string> journal;
	auto shader = std::make_unique<ComponentShaderBase>(false);
	shader->addComponent(new RecordingComponent(shader.get(), "A", &journal));
	shader->addComponent(new RecordingComponent(shader.get(), "B", &journal));

	shader->compileShader();
	EXPECT_TRUE(shader->isCompiled);
	EXPECT_TRUE(shader->isDirty);
	EXPECT_EQ(shader->programId, -1);
	EXPECT_TRUE(journal.empty());

	shader->load();
	EXPECT_EQ(journal, (std::vector<std::string>{"A load, program linked", "B load, program linked"}));
	EXPECT_TRUE(shader->isDirty);
	EXPECT_TRUE(shader->isCompiled);

	// Dirty shader: the whole list, then the components' own cleans (both still dirty from construction).
	journal.clear();
	shader->clean(&stack, &options, nullptr);
	EXPECT_EQ(journal, (std::vector<std::string>{"A upload", "B upload", "A upload", "B upload"}));
	EXPECT_FALSE(shader->isDirty);

	// Nothing dirty: nothing uploads.
	journal.clear();
	shader->clean(&stack, &options, nullptr);
	EXPECT_TRUE(journal.empty());

	// A dirty shader alone uploads the list once.
	shader->makeDirty();
	shader->clean(&stack, &options, nullptr);
	EXPECT_EQ(journal, (std::vector<std::string>{"A upload", "B upload"}));

	// Unloading forgets the program and dirties the shader and every component.
	journal.clear();
	shader->unload();
	EXPECT_EQ(journal, (std::vector<std::string>{"A unload", "B unload"}));
	EXPECT_EQ(shader->programId, -1);
	EXPECT_FALSE(shader->isCompiled);
	EXPECT_TRUE(shader->isDirty);
	for(ShaderComponent* c : shader->components) {
		EXPECT_TRUE(c->dirty);
		EXPECT_FALSE(c->loaded);
	}

	// Destruction deletes the components last first.
	journal.clear();
	shader.reset();
	EXPECT_EQ(journal, (std::vector<std::string>{"B deleted", "A deleted"}));
}

// After unload and load the text is the same and the first clean uploads into the new program's locations.
TEST_F(ComponentShaderBaseTest, ReloadUploadsIntoTheNewProgram) {
	ComponentShaderBase shader(false);
	auto* tint = new ShaderComponentTint(&shader, 0.25f, 0.5f, 0.75f);
	shader.addComponent(new ShaderComponentMVP(&shader));
	shader.addComponent(tint);
	shader.compileShader();
	const std::string vertexBefore = shader.vertexSource;
	const std::string fragmentBefore = shader.fragmentSource;

	shader.load();
	const int firstProgram = shader.programId;
	glUseProgram(static_cast<GLuint>(firstProgram));
	shader.clean(&stack, &options, nullptr);
	EXPECT_FLOAT_EQ(uniformFloat(firstProgram, "tintGreen"), 0.5f);

	shader.unload();
	// Keep the old name alive so the new program cannot reuse it.
	GLuint placeholder = glCreateProgram();
	tint->green = 0.125f;
	shader.load();
	EXPECT_EQ(shader.vertexSource, vertexBefore);
	EXPECT_EQ(shader.fragmentSource, fragmentBefore);
	ASSERT_NE(shader.programId, -1);
	EXPECT_NE(shader.programId, firstProgram);
	EXPECT_EQ(tint->greenLocation, glGetUniformLocation(static_cast<GLuint>(shader.programId), "tintGreen"));
	glUseProgram(static_cast<GLuint>(shader.programId));
	shader.clean(&stack, &options, nullptr);
	EXPECT_FLOAT_EQ(uniformFloat(shader.programId, "tintRed"), 0.25f);
	EXPECT_FLOAT_EQ(uniformFloat(shader.programId, "tintGreen"), 0.125f);
	EXPECT_FLOAT_EQ(uniformFloat(shader.programId, "tintBlue"), 0.75f);
	glUseProgram(0);
	glDeleteProgram(placeholder);
	shader.unload();
}
