#include "support/UIFixture.h"

#include "physics/BulletWorld.h"
#include "render/ComponentShaderBase.h"
#include "render/MatrixStack.h"
#include "render/OrthographicCamera.h"
#include "render/RenderOptions.h"
#include "support/InputState.h"
#include "support/TempDir.h"
#include "ui/NodeUI.h"

#include <GL/glew.h>

#include <string>

void UIFixture::SetUp() {
	writeConfig("{\"resolution\":{\"x\":" + std::to_string(WIDTH) + ",\"y\":" + std::to_string(HEIGHT) + "}}");
	EngineFixture::SetUp();
	resetInputState();
	world = new BulletWorld(0.0f, -9.8f, 0.0f);
}

void UIFixture::TearDown() {
	for(NodeUI* node : made) {
		// Added to another element: that element's tree deletes it.
		if(node->parent == nullptr) {
			delete node;
		}
	}
	made.clear();
	delete world;
	world = nullptr;
	if(NodeUI::backgroundShader != nullptr) {
		NodeUI::backgroundShader->unload();
	}
	resetInputState();
	EngineFixture::TearDown();
}

NodeUI* UIFixture::element(bool mouseEnabled) {
	auto* node = new NodeUI(world, mouseEnabled);
	made.push_back(node);
	return node;
}

UIFixture::Image UIFixture::draw(NodeRenderable* node) {
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glViewport(0, 0, WIDTH, HEIGHT);
	glDisable(GL_DEPTH_TEST);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

	OrthographicCamera camera(0.0f, static_cast<float>(WIDTH), 0.0f, static_cast<float>(HEIGHT), -1000.0f, 1000.0f);
	MatrixStack stack;
	stack.setCamera(&camera);
	RenderOptions options;
	node->render(&stack, &options);

	std::vector<unsigned char> bytes(static_cast<size_t>(WIDTH * HEIGHT * 4));
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadBuffer(GL_BACK);
	glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
	Image image(static_cast<size_t>(WIDTH * HEIGHT));
	for(size_t i = 0; i < image.size(); ++i) {
		image[i] = rgba(bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]);
	}
	return image;
}

uint32_t UIFixture::rgba(int r, int g, int b, int a) {
	return (static_cast<uint32_t>(r) << 24) | (static_cast<uint32_t>(g) << 16) | (static_cast<uint32_t>(b) << 8) |
		static_cast<uint32_t>(a);
}
