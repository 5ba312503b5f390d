/*
 * Gives UI tests a 64 x 48 window and a BulletWorld with gravity (0, -9.8, 0). SetUp writes the
 * resolution config before the base set-up, then clears input and makes the world. element records
 * each new NodeUI, so TearDown can delete the roots, then the world, then clear input again before
 * the base tear-down. draw renders into the window's back buffer and reads it back.
 */
#include "support/UIFixture.h"

#include "physics/BulletWorld.h"
#include "render/MatrixStack.h"
#include "render/OrthographicCamera.h"
#include "render/RenderOptions.h"
#include "support/InputState.h"
#include "support/TempDir.h"
#include "ui/NodeUI.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>

void UIFixture::SetUp() {
	writeConfig("{\"resolution\":{\"x\":" + std::to_string(WIDTH) + ",\"y\":" + std::to_string(HEIGHT) + "}}");
	EngineFixture::SetUp();
	// Input is cleared both here and at tear-down, so no test starts or ends with keys or buttons
	// still held from another.
	resetInputState();
	world = new BulletWorld(0.0f, -9.8f, 0.0f);
}

void UIFixture::TearDown() {
	// Elements added to another element are deleted by that element's tree: only the roots are deleted here,
	// all of them found before the first deletion.
	std::vector<NodeUI*> roots;
	for(NodeUI* node : made) {
		if(node->parent == nullptr) {
			roots.push_back(node);
		}
	}
	// Cleared first, so no pointer to a deleted element stays in the list.
	made.clear();
	for(NodeUI* node : roots) {
		delete node;
	}
	// Deleted after the elements, which were made in it.
	delete world;
	world = nullptr;
	resetInputState();
	EngineFixture::TearDown();
}

NodeUI* UIFixture::element(bool mouseEnabled) {
	auto* node = new NodeUI(world, mouseEnabled);
	made.push_back(node);
	return node;
}

UIFixture::Image UIFixture::draw(NodeRenderable* node, bool blend, MatrixStack* stack) {
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glViewport(0, 0, WIDTH, HEIGHT);
	glDisable(GL_DEPTH_TEST);
	if(blend) {
		glEnable(GL_BLEND);
	} else {
		glDisable(GL_BLEND);
	}
	// Set even with blending off; it takes effect only while blending is on.
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

	// One unit per window pixel with the origin at the bottom left.
	OrthographicCamera camera(0.0f, static_cast<float>(WIDTH), 0.0f, static_cast<float>(HEIGHT), -1000.0f, 1000.0f);
	MatrixStack pixelStack;
	pixelStack.setCamera(&camera);
	RenderOptions options;
	// A caller's stack replaces the pixel camera entirely; pixelStack is then unused.
	node->render(stack != nullptr ? stack : &pixelStack, &options);

	std::vector<unsigned char> bytes(static_cast<size_t>(WIDTH * HEIGHT * 4));
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadBuffer(GL_BACK);
	glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
	Image image(static_cast<size_t>(WIDTH * HEIGHT));
	for(size_t i = 0; i < image.size(); ++i) {
		// The window's alpha channel is never shown: opaque whatever blending left in it.
		image[i] = rgba(bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], 255);
	}
	return image;
}

void UIFixture::forget(NodeUI* node) {
	// Removes every occurrence; a node not in the list leaves the list unchanged.
	made.erase(std::remove(made.begin(), made.end(), node), made.end());
}

uint32_t UIFixture::rgba(int r, int g, int b, int a) {
	// rgba(255, 128, 0) packs to 0xFF8000FF.
	return (static_cast<uint32_t>(r) << 24) | (static_cast<uint32_t>(g) << 16) | (static_cast<uint32_t>(b) << 8) |
		static_cast<uint32_t>(a);
}
