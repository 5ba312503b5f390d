#pragma once

// An engine with a WIDTH x HEIGHT window, a picking world for UI elements and clean input state.
// Elements made with element() are deleted at tear-down (before the world); elements added to another
// element belong to it.

#include "support/EngineFixture.h"

#include <cstdint>
#include <vector>

class BulletWorld;
class MatrixStack;
class NodeUI;
class NodeRenderable;

class UIFixture : public EngineFixture {
protected:
	static constexpr int WIDTH = 64;  // window width, pixels
	static constexpr int HEIGHT = 48; // window height, pixels

	// RGBA packed as 0xRRGGBBAA, bottom row first: pixel (x, y) at y * WIDTH + x.
	using Image = std::vector<uint32_t>;

	void SetUp() override;
	void TearDown() override;

	// A new element in the fixture's world, deleted at tear-down unless it is added to another element.
	NodeUI* element(bool mouseEnabled);
	// The test deletes the element itself: tear-down leaves it alone.
	void forget(NodeUI* node);
	// Clears the window's back buffer to opaque black, draws the node under a camera that maps window pixels
	// to UI space (origin bottom left), or with the given stack's matrices, with depth testing off and alpha
	// blending on (or off), and reads the colours back (alpha always 255: the window's alpha is never shown).
	Image draw(NodeRenderable* node, bool blend = true, MatrixStack* stack = nullptr);

	static uint32_t rgba(int r, int g, int b, int a = 255);
	// The pixel at (x, y) from the bottom left.
	static uint32_t at(const Image& image, int x, int y) { return image[static_cast<size_t>(y * WIDTH + x)]; }

	BulletWorld* world = nullptr; // deleted at tear-down, after the fixture's elements

private:
	std::vector<NodeUI*> made;
};
