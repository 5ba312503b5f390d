// The GLSL name table: every value, character for character.

#include "render/ShaderVariables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One table entry: a label for failure messages, the variable under test, and the text it must
// equal.
struct Row {
	const char* name;
	// Bound by reference, so the comparison reads the variable itself; the referenced variable
	// must outlive the row.
	const std::string& value;
	// Held by value so that literals such as "\n" and "" become strings when the row is built.
	std::string expected;
};

// Rows whose value is their own name.
#define SAME(n) Row{#n, ShaderVariables::n, #n}

} // namespace

// Expected values keep their trailing spaces and escapes, so a missing space or a literal
// backslash-n fails the character-for-character comparison.
TEST(ShaderVariables, SyntaxPieces) {
	const Row rows[] = {
		{"Geo", ShaderVariables::Geo, "Geo"},
		{"GLSL_DEFINE", ShaderVariables::GLSL_DEFINE, "#define "},
		{"GLSL_IFDEF", ShaderVariables::GLSL_IFDEF, "#ifdef "},
		{"GLSL_IFNDEF", ShaderVariables::GLSL_IFNDEF, "#ifndef "},
		{"GLSL_ENDIF", ShaderVariables::GLSL_ENDIF, "#endif"},
		{"GLSL_ELSE", ShaderVariables::GLSL_ELSE, "#else"},
		{"GLSL_NEW_LINE", ShaderVariables::GLSL_NEW_LINE, "\n"},
		{"GLSL_TAB", ShaderVariables::GLSL_TAB, "\t"},
		{"GLSL_SEMICOLON", ShaderVariables::GLSL_SEMICOLON, ";"},
		{"GLSL_END_STATEMENT", ShaderVariables::GLSL_END_STATEMENT, std::string(";\n")},
		{"GLSL_EMPTY", ShaderVariables::GLSL_EMPTY, ""},
		{"GLSL_UNIFORM", ShaderVariables::GLSL_UNIFORM, "uniform "},
		{"GLSL_OUT", ShaderVariables::GLSL_OUT, "out "},
		{"GLSL_IN", ShaderVariables::GLSL_IN, "in "},
		{"GLSL_VEC4", ShaderVariables::GLSL_VEC4, "vec4 "},
		{"GLSL_VEC3", ShaderVariables::GLSL_VEC3, "vec3 "},
		{"GLSL_VEC2", ShaderVariables::GLSL_VEC2, "vec2 "},
		{"GLSL_MAT4", ShaderVariables::GLSL_MAT4, "mat4 "},
		{"GLSL_MAT3", ShaderVariables::GLSL_MAT3, "mat3 "},
		{"GLSL_FLOAT", ShaderVariables::GLSL_FLOAT, "float "},
		{"GLSL_INT", ShaderVariables::GLSL_INT, "int "},
	};
	for(const Row& row : rows) {
		// All rows share this one check, so the streamed label is what shows which entry differs.
		EXPECT_EQ(row.value, row.expected) << row.name;
	}
	// The equality above already covers this; the length check also reports a mismatch as a count,
	// for example 3 if the newline were stored as backslash and n.
	EXPECT_EQ(ShaderVariables::GLSL_END_STATEMENT.size(), 2u);
}

TEST(ShaderVariables, NamesAndMacros) {
	// SAME stringises the identifier, so its label and its expected text are the same;
	// lightPosition, lightIntensities and materialType instead expect a "lights[]." or
	// "materials[]." path.
	const Row rows[] = {
		SAME(modelMat), SAME(viewMat), SAME(projectionMat), SAME(MVP), SAME(VP), SAME(depthOffset),
		SAME(textureSampler), SAME(numTextures), SAME(numLights), SAME(lights),
		{"lightPosition", ShaderVariables::lightPosition, "lights[].position"},
		{"lightIntensities", ShaderVariables::lightIntensities, "lights[].intensities"},
		SAME(depthMVP), SAME(shadowMapSampler), SAME(numMaterials), SAME(materials),
		{"materialType", ShaderVariables::materialType, "materials[].materialType"},
		SAME(tintRed), SAME(tintGreen), SAME(tintBlue), SAME(hue), SAME(saturation), SAME(value), SAME(alpha),
		SAME(maskTex), SAME(textColor), SAME(toonLevels), SAME(toonTexture), SAME(aVertexPosition),
		SAME(aVertexColor), SAME(aVertexNormals), SAME(aVertexUVs), SAME(outColor), SAME(fragColor),
		SAME(fragUV), SAME(shadowCoord),
		SAME(SHADER_COMPONENT_TEXTURE), SAME(SHADER_COMPONENT_WORLDSPACEUVS), SAME(SHADER_COMPONENT_MASK_RENDER),
		SAME(SHADER_COMPONENT_SHADOW), SAME(SHADER_COMPONENT_LIGHT), SAME(SHADER_COMPONENT_PHONG),
		SAME(SHADER_COMPONENT_MATERIAL), SAME(SHADER_COMPONENT_AMBIENT), SAME(SHADER_COMPONENT_DIFFUSE),
		SAME(SHADER_COMPONENT_BLINN), SAME(SHADER_COMPONENT_VOXEL), SAME(SHADER_COMPONENT_TINT),
		SAME(SHADER_COMPONENT_HSV), SAME(SHADER_COMPONENT_ALPHA), SAME(SHADER_COMPONENT_TEXT),
		SAME(SHADER_COMPONENT_NORMAL), SAME(SHADER_COMPONENT_DEPTH), SAME(SHADER_COMPONENT_SSAO),
		SAME(SHADER_COMPONENT_MASK), SAME(SHADER_COMPONENT_MVP), SAME(SHADER_COMPONENT_DEPTH_OFFSET),
		SAME(SHADER_COMPONENT_TOON),
	};
	// Counting the rows catches an entry dropped from the table, which the loop alone would not
	// notice.
	EXPECT_EQ(sizeof(rows) / sizeof(rows[0]), 58u); // 36 names and 22 macros
	for(const Row& row : rows) {
		EXPECT_EQ(row.value, row.expected) << row.name;
	}
}

TEST(ShaderVariables, SamplerArraySize) {
	// An integer constant in the tessary namespace, checked apart from the string tables.
	EXPECT_EQ(tessary::MAX_TEXTURES, 5);
}
