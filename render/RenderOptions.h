#pragma once

// The render state that travels with every render call of one frame: the shader the next mesh draws with,
// an override shader, the scene's lights, the last bound vertex array and program, and the scene-wide
// blending, depth and clear settings. Lives on the caller's stack for one frame; owns nothing.

#include "core/Node.h"

#include <vector>

class Shader;
class Light;

class RenderOptions : public Node {
public:
	std::vector<Light*>* lights = nullptr; // the current scene's lights list (not owned)
	unsigned int lastVao = 0;            // GL vertex array the last mesh draw bound
	unsigned int lastProgram = 0;        // GL program the last mesh draw made current
	Shader* shader = nullptr;            // the shader the next mesh draw uses (not owned)
	Shader* overrideShader = nullptr;    // when set, every shadable node draws with it instead (not owned)
	bool alphaEnabled = true;            // scenes turn on the alpha test and blending
	bool depthEnabled = true;            // scenes turn on depth testing
	float clearColor[4] = {0, 0, 0, 1}; // r, g, b, a in 0..1
};

// The options Game::draw builds each frame; no renderer reads the extra fields.
class VavRenderOptions : public RenderOptions {
public:
	void* userData = nullptr;     // always null
	bool keySequenceFlag = false; // copy of the game's hidden key-sequence toggle
};
