// UI element drawing in a real GL context, read back as pixels: background colours and opacity, several
// elements sharing the one background shader in a frame, children placed inside the padding, visibility,
// the frame-buffer (TEXTURE) mode against the direct mode, when the frame is redrawn and rebuilt, elements
// too small for a frame, the GL state a frame draw leaves, and the lifetime of the shared shader and of the
// frame objects.

#include "ui/NodeUI.h"

#include "core/Step.h"
#include "core/Tessary.h"
#include "core/Transform.h"
#include "render/ComponentShaderBase.h"
#include "render/MatrixStack.h"
#include "render/MeshEntity.h"
#include "render/MeshInterface.h"
#include "render/OrthographicCamera.h"
#include "render/StandardFrameBuffer.h"
#include "render/Texture.h"
#include "render/ComponentShaderText.h"
#include "render/ShaderComponentText.h"
#include "support/UIFixture.h"
#include "ui/Font.h"
#include "ui/TextLabel.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

class NodeUIDrawTest : public UIFixture {
protected:
	// A window-sized root with a transparent background, so only its children show.
	NodeUI* makeRoot() {
		NodeUI* root = element(false);
		root->setPixelWidth(WIDTH);
		root->setPixelHeight(HEIGHT);
		root->setBackgroundColour(0, 0, 0, 0);
		return root;
	}

	// A child of the root at (x, y) with an inner size of w x h pixels and one colour.
	NodeUI* box(NodeUI* parent, float x, float y, float w, float h, float r, float g, float b, float a = 1.0f) {
		NodeUI* e = element(false);
		e->boxSizing = 0;
		e->setPixelWidth(w);
		e->setPixelHeight(h);
		e->setBackgroundColour(r, g, b, a);
		parent->addChild(e);
		e->translatePhysical(x, y, 0, false);
		return e;
	}

	void step(NodeUI* node) { node->update(&stepRecord); }

	// Channels within one step of 255 of the expected ones (float colours are rounded by the rasteriser).
	static bool near(uint32_t actual, uint32_t expected) {
		for(int shift = 0; shift < 32; shift += 8) {
			const int a = static_cast<int>((actual >> shift) & 0xFF);
			const int e = static_cast<int>((expected >> shift) & 0xFF);
			if(std::abs(a - e) > 1) {
				return false;
			}
		}
		return true;
	}

	static std::string hex(uint32_t v) {
		char text[16];
		std::snprintf(text, sizeof text, "%08x", v);
		return text;
	}

	// Every pixel of the image inside (x0, y0)-(x1, y1) is near the colour.
	static void expectRect(const Image& image, int x0, int y0, int x1, int y1, uint32_t colour) {
		for(int y = y0; y < y1; ++y) {
			for(int x = x0; x < x1; ++x) {
				ASSERT_TRUE(near(at(image, x, y), colour))
					<< "pixel (" << x << ", " << y << ") is " << hex(at(image, x, y)) << ", expected " << hex(colour);
			}
		}
	}

	// Every pixel of the frame-buffer picture near the one drawn directly.
	static void expectSameImage(const Image& framed, const Image& direct) {
		for(int y = 0; y < HEIGHT; ++y) {
			for(int x = 0; x < WIDTH; ++x) {
				ASSERT_TRUE(near(at(framed, x, y), at(direct, x, y)))
					<< "pixel (" << x << ", " << y << ") is " << hex(at(framed, x, y)) << ", directly "
					<< hex(at(direct, x, y));
			}
		}
	}

	Step stepRecord;
	const uint32_t black = rgba(0, 0, 0);
};

} // namespace

// (0.2, 0.4, 0.6) drawn exactly over the background rectangle, which starts after the margin; a new
// element is opaque white; half opacity blends over what is below.
TEST_F(NodeUIDrawTest, backgroundColourAndOpacity) {
	struct Case {
		bool setColour;
		float a;
		uint32_t expected;
	};
	const Case cases[] = {
		{false, 1.0f, rgba(255, 255, 255)},
		{true, 1.0f, rgba(51, 102, 153)},
		{true, 0.5f, rgba(26, 51, 77)},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.a);
		NodeUI* e = element(false);
		e->boxSizing = 0;
		e->setMargin(8);
		e->setPadding(2);
		e->setPixelWidth(12);
		e->setPixelHeight(8);
		if(c.setColour) {
			e->setBackgroundColour(0.2f, 0.4f, 0.6f, c.a);
		}
		step(e);
		const Image image = draw(e);
		// Background: margin 8, then 2 + 12 + 2 wide and 2 + 8 + 2 high.
		expectRect(image, 8, 8, 24, 20, c.expected);
		expectRect(image, 0, 0, WIDTH, 8, black);
		expectRect(image, 0, 20, WIDTH, HEIGHT, black);
		expectRect(image, 0, 0, 8, HEIGHT, black);
		expectRect(image, 24, 0, WIDTH, HEIGHT, black);
	}
}

// Elements of different colours share the shader in one frame, each drawn with its own; a child covers its
// parent's background and sits inside the parent's margin and padding.
TEST_F(NodeUIDrawTest, severalElementsInOneFrame) {
	NodeUI* root = makeRoot();
	box(root, 2, 2, 10, 10, 1, 0, 0);
	NodeUI* parent = box(root, 20, 4, 30, 30, 0, 0, 1);
	parent->setMargin(3);
	parent->setPadding(2);
	parent->setPixelWidth(30); // box sizing 0: the inner size
	box(parent, 4, 5, 6, 7, 0, 1, 0);
	step(root);
	const Image image = draw(root);
	expectRect(image, 2, 2, 12, 12, rgba(255, 0, 0));
	// Parent background from (20 + 3, 4 + 3), 2 + 30 + 2 square.
	expectRect(image, 23, 7, 27, 16, rgba(0, 0, 255));
	// Child at parent origin + margin + padding + its own position.
	expectRect(image, 20 + 3 + 2 + 4, 4 + 3 + 2 + 5, 20 + 3 + 2 + 4 + 6, 4 + 3 + 2 + 5 + 7, rgba(0, 255, 0));
	expectRect(image, 20 + 3 + 2 + 4 + 6, 4 + 3 + 2 + 5, 57, 40, rgba(0, 0, 255));
	expectRect(image, 12, 0, 23, HEIGHT, black);
}

// An invisible element draws nothing (its children neither) and forgets its dirty picture; showing it
// again marks the picture dirty.
TEST_F(NodeUIDrawTest, invisibleElementDrawsNothing) {
	NodeUI* root = makeRoot();
	NodeUI* e = box(root, 4, 4, 20, 20, 1, 1, 0);
	box(e, 2, 2, 5, 5, 0, 1, 1);
	step(root);
	e->setVisible(false);
	EXPECT_TRUE(e->frameDirty);
	expectRect(draw(root), 0, 0, WIDTH, HEIGHT, black);
	EXPECT_FALSE(e->frameDirty);
	e->setVisible(false);
	EXPECT_FALSE(e->frameDirty);
	e->setVisible(true);
	EXPECT_TRUE(e->frameDirty);
	const Image image = draw(root);
	expectRect(image, 4, 4, 6, 24, rgba(255, 255, 0));
	expectRect(image, 6, 6, 11, 11, rgba(0, 255, 255));
}

// The frame-buffer mode shows the direct picture, the right way up and in its place, for an element smaller
// than the window and not at its origin: opaque children, half-transparent ones over a coloured window and
// over each other (each alpha applied once, not again when the picture is shown), anti-aliased text, and a
// frame-buffer child inside the frame-buffer element.
TEST_F(NodeUIDrawTest, textureModeMatchesDirectDrawing) {
	auto* font = new Font("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf", 14, false);
	auto* textShader = new ComponentShaderText();
	textShader->incrementReferenceCount();
	textShader->textComponent->textColor = glm::vec3(1, 1, 0);
	std::vector<TextLabel*> labels; // taken out and deleted before the font they borrow

	struct Case {
		const char* name;
		glm::vec4 window;  // the root's background, under the element
		glm::vec4 element; // the element's own background
		std::function<void(NodeUI*)> fill;
	};
	const Case cases[] = {
		{"opaque children", {0, 0, 0, 0}, {0, 0, 1, 1},
			[this](NodeUI* e) {
				box(e, 0, 0, 10, 6, 1, 0, 0);   // bottom left
				box(e, 24, 14, 12, 8, 0, 1, 0); // top right
				box(e, 30, 0, 4, 3, 1, 1, 1);   // bottom right
			}},
		{"half-transparent children", {0.2f, 0.6f, 0.4f, 1}, {0, 0, 1, 0.5f},
			[this](NodeUI* e) {
				box(e, 0, 0, 12, 8, 1, 0, 0, 0.5f);
				box(e, 6, 4, 12, 8, 0, 1, 0, 0.25f); // over the red one
				box(e, 24, 14, 12, 8, 1, 1, 1, 0.75f);
			}},
		{"text", {0.2f, 0.6f, 0.4f, 1}, {0.5f, 0, 0.5f, 0.5f},
			[&labels, font, textShader](NodeUI* e) {
				auto* label = new TextLabel(e->world, font, textShader, -1);
				label->setText("Wag8");
				e->addChild(label);
				label->translatePhysical(1, 2, 0, false);
				labels.push_back(label);
			}},
		{"frame-buffer child", {0.2f, 0.6f, 0.4f, 1}, {0, 0, 1, 0.5f},
			[this](NodeUI* e) {
				NodeUI* inner = box(e, 4, 2, 20, 14, 1, 1, 0, 0.5f);
				inner->renderMode = NodeUI::TEXTURE;
				box(inner, 2, 2, 8, 8, 1, 0, 0, 0.5f);
			}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		NodeUI* root = makeRoot();
		root->setBackgroundColour(c.window.r, c.window.g, c.window.b, c.window.a);
		NodeUI* e = box(root, 5, 7, 36, 22, c.element.r, c.element.g, c.element.b, c.element.a);
		e->setMargin(2);
		e->setPadding(3);
		e->setPixelWidth(36);
		c.fill(e);
		step(root);
		const Image direct = draw(root);

		e->renderMode = NodeUI::TEXTURE;
		NodeUI::invalidate(e);
		step(root);
		const Image framed = draw(root);
		ASSERT_NE(e->frameBuffer, nullptr);
		// The frame holds the outer box, margins included.
		EXPECT_EQ(e->frameBuffer->width, 2u + 3u + 36u + 3u + 2u);
		EXPECT_EQ(e->frameBuffer->height, 2u + 3u + 22u + 3u + 2u);
		expectSameImage(framed, direct);
		// Pixels the element changed from the bare window: the comparison is not empty.
		EXPECT_GT(std::count_if(direct.begin(), direct.end(), [&](uint32_t p) { return p != at(direct, 0, 0); }), 100);
	}
	// Half red over black is half red, however it is drawn.
	NodeUI* root = makeRoot();
	NodeUI* half = box(root, 4, 4, 10, 10, 1, 0, 0, 0.5f);
	for(NodeUI::RenderMode mode : {NodeUI::ENTITIES, NodeUI::TEXTURE}) {
		half->renderMode = mode;
		NodeUI::invalidate(half);
		step(root);
		expectRect(draw(root), 4, 4, 14, 14, rgba(128, 0, 0));
	}
	for(TextLabel* label : labels) {
		label->parent->removeChild(label);
		delete label;
	}
	delete font;
	textShader->decrementAndDelete();
}

// Only the part of the picture that holds anything is shown, and that part follows the picture: a child
// moved across the element and a label whose text grew show in their new places exactly as drawn directly,
// over a window that is not black, and nothing stays behind where they were.
TEST_F(NodeUIDrawTest, shownPartFollowsThePicture) {
	auto* font = new Font("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf", 14, false);
	auto* textShader = new ComponentShaderText();
	textShader->incrementReferenceCount();
	textShader->textComponent->textColor = glm::vec3(1, 1, 0);

	NodeUI* root = makeRoot();
	root->setBackgroundColour(0.2f, 0.6f, 0.4f, 1);
	// As large as the window and transparent, like the game's heads-up display.
	NodeUI* e = box(root, 0, 0, WIDTH, HEIGHT, 0, 0, 0, 0);
	NodeUI* child = box(e, 2, 2, 6, 5, 1, 0, 0, 0.5f);
	auto* label = new TextLabel(e->world, font, textShader, -1);
	label->setText("1");
	e->addChild(label);
	label->translatePhysical(10, 28, 0, false);

	// The picture against the direct drawing of the same tree; the frame objects are kept across both.
	const auto compare = [&](const char* what) {
		SCOPED_TRACE(what);
		e->renderMode = NodeUI::ENTITIES;
		step(root);
		const Image direct = draw(root);
		e->renderMode = NodeUI::TEXTURE;
		NodeUI::invalidate(e);
		step(root);
		expectSameImage(draw(root), direct);
		return direct;
	};
	compare("first picture");
	Texture* picture = e->frameTexture;
	ASSERT_NE(picture, nullptr);
	// The child's corner and the digit's top: the shown part is less than the window.
	EXPECT_EQ(e->coveredLeft, 2);
	EXPECT_EQ(e->coveredBottom, 2);
	EXPECT_LT(e->coveredRight, WIDTH / 2);
	EXPECT_LT(e->coveredTop, HEIGHT);

	child->translatePhysical(50, 36, 0, false);
	label->setText("1000");
	// Black darkens what is below: its picture pixels hold only coverage, and still count.
	box(e, 58, 1, 4, 4, 0, 0, 0, 0.5f);
	const Image moved = compare("child moved, text grown, a black child added");
	EXPECT_EQ(e->frameTexture, picture) << "the picture is refilled, not made anew";
	expectRect(moved, 2, 2, 8, 7, rgba(51, 153, 102));
	expectRect(moved, 50, 36, 56, 41, rgba(153, 77, 51));
	expectRect(moved, 58, 1, 62, 5, rgba(26, 77, 51));
	EXPECT_EQ(e->coveredRight, 62);
	EXPECT_EQ(e->coveredBottom, 1);
	EXPECT_EQ(e->coveredTop, 41);

	// Nothing left in the picture: nothing is shown.
	label->setText("");
	e->applyToChildren([e](NodeUI* element) { element->setVisible(element == e); }, false);
	expectRect(compare("empty"), 0, 0, WIDTH, HEIGHT, rgba(51, 153, 102));

	label->parent->removeChild(label);
	delete label;
	delete font;
	textShader->decrementAndDelete();
}

// The shown part stays within the caller's scissor box, and the caller's scissor test and box are as they
// were after the element is drawn.
TEST_F(NodeUIDrawTest, shownPartKeepsTheCallersScissor) {
	NodeUI* root = makeRoot();
	NodeUI* e = box(root, 4, 4, 30, 20, 1, 0, 0);
	e->renderMode = NodeUI::TEXTURE;
	step(root);
	// The picture is made at the first draw, with the scissor test off; the second shows it.
	for(bool scissorOn : {false, true}) {
		SCOPED_TRACE(scissorOn);
		glDisable(GL_SCISSOR_TEST);
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		glScissor(10, 8, 40, 30);
		if(scissorOn) {
			glEnable(GL_SCISSOR_TEST);
		}
		step(root);
		const Image image = draw(root);
		EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), scissorOn ? GL_TRUE : GL_FALSE);
		GLint box[4] = {0, 0, 0, 0};
		glGetIntegerv(GL_SCISSOR_BOX, box);
		EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{10, 8, 40, 30}));
		glDisable(GL_SCISSOR_TEST);
		if(scissorOn) {
			expectRect(image, 10, 8, 34, 24, rgba(255, 0, 0));
			expectRect(image, 4, 4, 10, 24, black);
			expectRect(image, 10, 4, 34, 8, black);
		} else {
			expectRect(image, 4, 4, 34, 24, rgba(255, 0, 0));
		}
	}
}

// Without blending, or with depth testing on, every pixel of a picture counts, its transparent black too (as
// colour, or as depth that hides what comes after it further back), exactly as the whole picture was always
// shown: the shown part is cut down only where blending leaves the rest alone and no depth is written.
TEST_F(NodeUIDrawTest, whereTransparentBlackCountsTheWholePictureIsShown) {
	// Draws the node with depth testing on, the depth buffer cleared by the fixture's draw.
	struct DepthTested : NodeRenderable {
		NodeRenderable* node = nullptr;
		void render(MatrixStack* stack, RenderOptions* options) override {
			glEnable(GL_DEPTH_TEST);
			glDepthFunc(GL_LESS);
			node->render(stack, options);
			glDisable(GL_DEPTH_TEST);
		}
	};
	for(const bool depth : {false, true}) {
		SCOPED_TRACE(depth ? "blending and depth testing on" : "blending off");
		NodeUI* root = makeRoot();
		NodeUI* e = box(root, 0, 0, 40, 30, 0, 0, 0, 0);
		box(e, 2, 2, 6, 6, 1, 0, 0);
		e->renderMode = NodeUI::TEXTURE;
		if(depth) {
			// Green drawn after the element and further back (a smaller z is nearer the eye here).
			box(root, 0, 0, WIDTH, HEIGHT, 0, 1, 0)->translatePhysical(0, 0, -1, false);
			e->translatePhysical(0, 0, -2, false);
		} else {
			root->setBackgroundColour(0, 1, 0, 1);
		}
		step(root);
		DepthTested depthTested;
		depthTested.node = root;
		const Image image = depth ? draw(&depthTested) : draw(root, false);
		expectRect(image, 2, 2, 8, 8, rgba(255, 0, 0));
		expectRect(image, 10, 10, 40, 30, black);
		expectRect(image, 40, 0, WIDTH, HEIGHT, rgba(0, 255, 0));
		EXPECT_EQ(glIsEnabled(GL_BLEND), depth ? GL_TRUE : GL_FALSE);
	}
}

// Showing a picture draws only its covered part and the spare pixel around it, however large the element:
// the fragments the shown square makes are counted by the GL itself.
TEST_F(NodeUIDrawTest, onlyTheCoveredPartIsDrawn) {
	NodeUI* e = box(makeRoot(), 0, 0, WIDTH, HEIGHT, 0, 0, 0, 0);
	NodeUI* child = box(e, 10, 12, 6, 5, 1, 0, 0);
	e->renderMode = NodeUI::TEXTURE;
	GLuint query = 0;
	glGenQueries(1, &query);
	// The fragments of one draw of the element, its picture already made (which draws into the frame).
	const auto shownFragments = [&](Image& image) {
		step(e);
		draw(e);
		glBeginQuery(GL_SAMPLES_PASSED, query);
		image = draw(e);
		glEndQuery(GL_SAMPLES_PASSED);
		GLuint samples = 0;
		glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
		return samples;
	};
	Image image;
	const GLuint withChild = shownFragments(image);
	expectRect(image, 10, 12, 16, 17, rgba(255, 0, 0));
	EXPECT_GE(withChild, 6u * 5u);
	EXPECT_LE(withChild, 8u * 7u);
	// An empty picture draws nothing at all.
	child->setVisible(false);
	EXPECT_EQ(shownFragments(image), 0u);
	expectRect(image, 0, 0, WIDTH, HEIGHT, black);
	glDeleteQueries(1, &query);
}

// A picture partly behind the eye of a perspective camera has corners with no place in the window: it is
// shown whole and the GL clips it, so the part in front (a floor running under and past the eye) shows fully.
TEST_F(NodeUIDrawTest, pictureReachingBehindTheEyeIsShownWhole) {
	NodeUI* e = element(false);
	e->setPixelWidth(40);
	e->setPixelHeight(30);
	e->setBackgroundColour(1, 0, 0, 1);
	e->renderMode = NodeUI::TEXTURE;
	step(e);
	MatrixStack stack;
	stack.setProjectionMatrix(glm::perspective(glm::radians(90.0f), float(WIDTH) / HEIGHT, 0.1f, 100.0f));
	// The element lies flat one unit under the eye, from 10 units behind it to 20 in front (looking down -z).
	stack.applyMatrix(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(-20, -1, 10)), glm::radians(-90.0f),
		glm::vec3(1, 0, 0)));
	const Image image = draw(e, true, &stack);
	// From the bottom edge up to its far edge just under the horizon; the sky above stays black.
	expectRect(image, 0, 0, WIDTH, 20, rgba(255, 0, 0));
	expectRect(image, 0, 26, WIDTH, HEIGHT, black);
}

// Sizes set by hand mark no picture dirty, so the last picture is still shown over the box it was drawn for,
// its covered part included, until something asks for a redraw.
TEST_F(NodeUIDrawTest, shownPartStaysWithAPictureNotRedrawnYet) {
	NodeUI* root = makeRoot();
	NodeUI* e = box(root, 0, 0, 40, 30, 0, 0, 0, 0);
	box(e, 30, 20, 6, 6, 1, 0, 0);
	e->renderMode = NodeUI::TEXTURE;
	step(root);
	expectRect(draw(root), 30, 20, 36, 26, rgba(255, 0, 0));
	e->setPixelWidth(20);
	e->setPixelHeight(15);
	step(root);
	ASSERT_FALSE(e->frameDirty);
	expectRect(draw(root), 30, 20, 36, 26, rgba(255, 0, 0));
}

// The picture is redrawn only when dirty: a tint changed behind the element's back stays unseen until
// something marks the picture, and a redraw of the same size reuses the frame objects.
TEST_F(NodeUIDrawTest, textureModeRedrawsOnlyWhenDirty) {
	NodeUI* root = makeRoot();
	NodeUI* e = box(root, 4, 4, 20, 10, 1, 0, 0);
	e->renderMode = NodeUI::TEXTURE;
	step(root);
	expectRect(draw(root), 4, 4, 24, 14, rgba(255, 0, 0));
	EXPECT_FALSE(e->frameDirty);
	Texture* picture = e->frameTexture;
	StandardFrameBuffer* buffer = e->frameBuffer;
	ASSERT_NE(picture, nullptr);

	e->backgroundTint[0] = -1.0f; // black, but nothing says the picture changed
	e->backgroundTint[1] = 0.0f;  // green
	step(root);
	expectRect(draw(root), 4, 4, 24, 14, rgba(255, 0, 0));

	e->setBackgroundColour(0, 1, 0, 1);
	step(root);
	expectRect(draw(root), 4, 4, 24, 14, rgba(0, 255, 0));
	EXPECT_EQ(e->frameTexture, picture);
	EXPECT_EQ(e->frameBuffer, buffer);
	EXPECT_EQ(e->frameTexture->referenceCount, 1);

	// A dirty child makes the parent's picture dirty at the next update.
	NodeUI* child = box(e, 1, 1, 4, 4, 0, 0, 1);
	step(root);
	expectRect(draw(root), 5, 5, 9, 9, rgba(0, 0, 255));
	child->setBackgroundColour(1, 1, 1, 1);
	step(root);
	EXPECT_TRUE(e->frameDirty);
	expectRect(draw(root), 5, 5, 9, 9, rgba(255, 255, 255));
}

// A new element draws its first picture; the frame buffer follows the outer size in whole pixels: 100.4 and
// 100.6 share a 100-pixel frame, 101.2 rebuilds it at 101 with a new picture and camera bounds.
TEST_F(NodeUIDrawTest, frameSizeFollowsWholePixels) {
	NodeUI* e = element(false);
	e->renderMode = NodeUI::TEXTURE;
	e->setPixelHeight(30);
	e->setPixelWidth(100.4f);
	step(e);
	// Nothing has marked a new element's picture dirty, but without a picture one is made.
	const Image first = draw(e);
	expectRect(first, 0, 0, WIDTH, 30, rgba(255, 255, 255));
	expectRect(first, 0, 30, WIDTH, HEIGHT, black);
	ASSERT_NE(e->frameBuffer, nullptr);
	EXPECT_EQ(e->frameBuffer->width, 100u);
	EXPECT_EQ(e->frameBuffer->height, 30u);
	Texture* picture = e->frameTexture;

	e->setPixelWidth(100.6f);
	NodeUI::invalidate(e);
	step(e);
	draw(e);
	EXPECT_EQ(e->frameBuffer->width, 100u);
	EXPECT_EQ(e->frameTexture, picture);

	e->setPixelWidth(101.2f);
	NodeUI::invalidate(e);
	step(e);
	draw(e);
	EXPECT_EQ(e->frameBuffer->width, 101u);
	ASSERT_NE(e->frameTexture, nullptr);
	EXPECT_EQ(e->frameTexture->width, 101);
	EXPECT_EQ(e->frameCamera->right, 101.2f);
	ASSERT_EQ(e->frameSurface->mesh->textures.size(), 1u);
	EXPECT_EQ(e->frameSurface->mesh->textures[0], e->frameTexture);
}

// Without a whole pixel of outer size there is no frame and nothing is drawn, not even an older picture.
TEST_F(NodeUIDrawTest, textureModeWithoutAPixelDrawsNothing) {
	struct Case {
		float w, h;
	};
	const Case cases[] = {{0, 10}, {10, 0}, {0.6f, 10}, {-5, 10}, {10, -3}};
	for(const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
		NodeUI* root = makeRoot();
		NodeUI* e = box(root, 4, 4, c.w, c.h, 1, 1, 1);
		e->renderMode = NodeUI::TEXTURE;
		step(root);
		expectRect(draw(root), 0, 0, WIDTH, HEIGHT, black);
		EXPECT_EQ(e->frameBuffer, nullptr);
		EXPECT_EQ(e->frameTexture, nullptr);
		EXPECT_FALSE(e->frameDirty);
	}
	// A picture made at a real size disappears when the element shrinks below a pixel.
	NodeUI* root = makeRoot();
	NodeUI* e = box(root, 4, 4, 10, 10, 1, 1, 1);
	e->renderMode = NodeUI::TEXTURE;
	step(root);
	expectRect(draw(root), 4, 4, 14, 14, rgba(255, 255, 255));
	e->setPixelWidth(0);
	NodeUI::invalidate(e);
	step(root);
	expectRect(draw(root), 0, 0, WIDTH, HEIGHT, black);
}

// A frame draw leaves the caller's frame buffer, viewport and depth test as they were.
TEST_F(NodeUIDrawTest, renderFrameRestoresGLState) {
	NodeUI* e = element(false);
	e->setPixelWidth(20);
	e->setPixelHeight(10);
	step(e);
	StandardFrameBuffer target(false);
	glBindFramebuffer(GL_FRAMEBUFFER, target.frameBufferId);
	glViewport(1, 2, 30, 20);
	glEnable(GL_DEPTH_TEST);
	ASSERT_NE(e->renderFrame(), nullptr);
	GLint binding = 0;
	glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &binding);
	EXPECT_EQ(static_cast<GLuint>(binding), target.frameBufferId);
	GLint viewport[4] = {0, 0, 0, 0};
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{1, 2, 30, 20}));
	EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
	glDisable(GL_DEPTH_TEST);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);

	// The picture holds the whole element, white, bottom row first.
	Texture* picture = e->frameTexture;
	ASSERT_EQ(picture->width, 20);
	ASSERT_EQ(picture->height, 10);
	for(int i = 0; i < picture->numBytes; ++i) {
		ASSERT_EQ(picture->data[i], 255) << "byte " << i;
	}
}

// Unloading and destroying free the frame's GL objects; the next draw after an unload builds them again.
TEST_F(NodeUIDrawTest, frameObjectsAreFreed) {
	NodeUI* root = makeRoot();
	NodeUI* e = box(root, 4, 4, 10, 10, 1, 0, 0);
	e->renderMode = NodeUI::TEXTURE;
	root->load();
	step(root);
	draw(root);
	ASSERT_NE(e->frameBuffer, nullptr);
	const GLuint frame = e->frameBuffer->frameBufferId;
	const GLuint colour = e->frameBuffer->channels[0].id;
	const GLuint picture = e->frameTexture->textureId;
	ASSERT_EQ(glIsFramebuffer(frame), GL_TRUE);
	ASSERT_EQ(glIsTexture(picture), GL_TRUE);

	root->unload();
	EXPECT_EQ(e->frameCamera, nullptr);
	EXPECT_EQ(e->frameBuffer, nullptr);
	EXPECT_EQ(e->frameTexture, nullptr);
	EXPECT_EQ(e->frameSurface, nullptr);
	EXPECT_TRUE(e->frameDirty);
	EXPECT_EQ(glIsFramebuffer(frame), GL_FALSE);
	EXPECT_EQ(glIsTexture(colour), GL_FALSE);
	EXPECT_EQ(glIsTexture(picture), GL_FALSE);

	root->load();
	step(root);
	expectRect(draw(root), 4, 4, 14, 14, rgba(255, 0, 0));
	ASSERT_NE(e->frameBuffer, nullptr);
	const GLuint secondFrame = e->frameBuffer->frameBufferId;
	const GLuint secondColour = e->frameBuffer->channels[0].id;
	root->removeChild(e);
	forget(e);
	delete e;
	EXPECT_EQ(glIsFramebuffer(secondFrame), GL_FALSE);
	EXPECT_EQ(glIsTexture(secondColour), GL_FALSE);
}

// The shared background shader belongs to the context it was made in: shut down and started again in the
// same process, the engine draws backgrounds with a shader of the new context, without a GL error.
TEST_F(NodeUIDrawTest, backgroundsDrawAfterTheEngineStartsAgain) {
	for(int start = 1; start <= 2; ++start) {
		SCOPED_TRACE("start " + std::to_string(start));
		if(start == 2) {
			tessary::destruct();
			EXPECT_EQ(NodeUI::backgroundShader, nullptr);
			tessary::initialize("Driftwing test");
		}
		NodeUI* e = element(false);
		e->setPixelWidth(10);
		e->setPixelHeight(10);
		e->setBackgroundColour(0.2f, 0.4f, 0.6f, 1);
		step(e);
		while(glGetError() != GL_NO_ERROR) {
		}
		expectRect(draw(e), 0, 0, 10, 10, rgba(51, 102, 153));
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
		forget(e);
		delete e;
	}
}

// The shared shader outlives every element (its static holds a count), and survives an unload: elements made
// afterwards draw with it.
TEST_F(NodeUIDrawTest, sharedShaderOutlivesElements) {
	NodeUI* first = element(false);
	forget(first);
	ComponentShaderBase* shader = NodeUI::backgroundShader;
	ASSERT_NE(shader, nullptr);
	delete first;
	EXPECT_EQ(NodeUI::backgroundShader, shader);
	EXPECT_EQ(shader->referenceCount, 1);

	NodeUI* second = element(false);
	second->setPixelWidth(10);
	second->setPixelHeight(10);
	second->setBackgroundColour(0, 1, 0, 1);
	second->load();
	second->unload(); // unloads the shared shader
	NodeUI* third = element(false);
	EXPECT_EQ(NodeUI::backgroundShader, shader);
	third->setPixelWidth(10);
	third->setPixelHeight(10);
	third->setBackgroundColour(1, 0, 1, 1);
	third->translatePhysical(20, 0, 0, false);
	NodeUI* root = makeRoot();
	root->addChild(second);
	root->addChild(third);
	third->translatePhysical(20, 0, 0, false);
	root->load();
	step(root);
	const Image image = draw(root);
	expectRect(image, 0, 0, 10, 10, rgba(0, 255, 0));
	expectRect(image, 20, 0, 30, 10, rgba(255, 0, 255));
}
