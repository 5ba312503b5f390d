#pragma once

// The one table of GLSL names and text pieces. Generated shader text, the declarations it writes and every
// uniform and attribute lookup spell their names through these constants, so the three always agree.
// The constants are built with the program's static data; do not read them from another file's static
// initialisers (their order across files is unspecified).

#include <string>

namespace tessary {
// Elements of the generated sampler array `textureSampler`; written into GLSL as its decimal text.
constexpr int MAX_TEXTURES = 5;
} // namespace tessary

class ShaderVariables {
public:
	// Pieces of GLSL syntax (the name is not the value).
	static const std::string Geo;
	static const std::string GLSL_DEFINE;
	static const std::string GLSL_IFDEF;
	static const std::string GLSL_IFNDEF;
	static const std::string GLSL_ENDIF;
	static const std::string GLSL_ELSE;
	static const std::string GLSL_NEW_LINE;
	static const std::string GLSL_TAB;
	static const std::string GLSL_SEMICOLON;
	static const std::string GLSL_END_STATEMENT; // ";" and a line feed: ends every generated statement
	static const std::string GLSL_EMPTY;
	static const std::string GLSL_UNIFORM;
	static const std::string GLSL_OUT;
	static const std::string GLSL_IN;
	static const std::string GLSL_VEC4;
	static const std::string GLSL_VEC3;
	static const std::string GLSL_VEC2;
	static const std::string GLSL_MAT4;
	static const std::string GLSL_MAT3;
	static const std::string GLSL_FLOAT;
	static const std::string GLSL_INT;

	// Uniforms, attributes, varyings and the fragment output (value = name, except the three composites).
	static const std::string modelMat;
	static const std::string viewMat;
	static const std::string projectionMat;
	static const std::string MVP;
	static const std::string VP;
	static const std::string depthOffset;
	static const std::string textureSampler;
	static const std::string numTextures;
	static const std::string numLights;
	static const std::string lights;
	static const std::string lightPosition;    // "lights[].position"
	static const std::string lightIntensities; // "lights[].intensities"
	static const std::string depthMVP;
	static const std::string shadowMapSampler;
	static const std::string numMaterials;
	static const std::string materials;
	static const std::string materialType;     // "materials[].materialType"
	static const std::string tintRed;
	static const std::string tintGreen;
	static const std::string tintBlue;
	static const std::string hue;
	static const std::string saturation;
	static const std::string value;
	static const std::string alpha;
	static const std::string maskTex;
	static const std::string textColor;
	static const std::string toonLevels;
	static const std::string toonTexture;
	static const std::string aVertexPosition;
	static const std::string aVertexColor;
	static const std::string aVertexNormals;
	static const std::string aVertexUVs;
	static const std::string outColor;
	static const std::string fragColor;
	static const std::string fragUV;
	static const std::string shadowCoord;

	// Macros by which shader components announce themselves after "#define " (value = name).
	static const std::string SHADER_COMPONENT_TEXTURE;
	static const std::string SHADER_COMPONENT_WORLDSPACEUVS;
	static const std::string SHADER_COMPONENT_MASK_RENDER;
	static const std::string SHADER_COMPONENT_SHADOW;
	static const std::string SHADER_COMPONENT_LIGHT;
	static const std::string SHADER_COMPONENT_PHONG;
	static const std::string SHADER_COMPONENT_MATERIAL;
	static const std::string SHADER_COMPONENT_AMBIENT;
	static const std::string SHADER_COMPONENT_DIFFUSE;
	static const std::string SHADER_COMPONENT_BLINN;
	static const std::string SHADER_COMPONENT_VOXEL;
	static const std::string SHADER_COMPONENT_TINT;
	static const std::string SHADER_COMPONENT_HSV;
	static const std::string SHADER_COMPONENT_ALPHA;
	static const std::string SHADER_COMPONENT_TEXT;
	static const std::string SHADER_COMPONENT_NORMAL;
	static const std::string SHADER_COMPONENT_DEPTH;
	static const std::string SHADER_COMPONENT_SSAO;
	static const std::string SHADER_COMPONENT_MASK;
	static const std::string SHADER_COMPONENT_MVP;
	static const std::string SHADER_COMPONENT_DEPTH_OFFSET;
	static const std::string SHADER_COMPONENT_TOON;
};
