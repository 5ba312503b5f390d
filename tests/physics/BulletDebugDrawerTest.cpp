// The physics debug view in a real GL context: a world drawn as lines into an 8 x 8 frame buffer and read
// back, the GL state render sets and puts back, each drawing operation on its own, the text output, and
// the detaching that keeps a world from calling a deleted drawer (or a drawer a deleted world).

#include "physics/BulletDebugDrawer.h"

#include "core/Step.h"
#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "render/ComponentShaderBase.h"
#include "render/MatrixStack.h"
#include "render/RenderOptions.h"
#include "render/StandardFrameBuffer.h"
#include "support/MeshDrawFixture.h"

#include <GL/glew.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A drawer that notes the GL state it finds whenever the world hands it a line.
class ProbeDrawer : public BulletDebugDrawer {
public:
	using BulletDebugDrawer::BulletDebugDrawer;
	using BulletDebugDrawer::drawLine;
	void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
		const btVector3& toColor) override {
		++lines;
		glGetFloatv(GL_LINE_WIDTH, &seenLineWidth);
		seenDepthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
		BulletDebugDrawer::drawLine(from, to, fromColor, toColor);
	}
	int lines = 0;
	float seenLineWidth = 0;   // pixels
	bool seenDepthTest = true;
};

class BulletDebugDrawerTest : public MeshDrawFixture {
protected:
	void TearDown() override {
		delete drawer;
		drawer = nullptr;
		delete world;
		world = nullptr;
		MeshDrawFixture::TearDown();
	}

	// A static box with half extents 0.6 at the origin: under identity matrices its outline runs through
	// pixel columns and rows 1 and 6, around an empty middle.
	void addBox() {
		btTransform start;
		start.setIdentity();
		auto* body = new btRigidBody(0.0f, new btDefaultMotionState(start), &boxShape);
		world->world->addRigidBody(body); // the world deletes body and motion state
	}

	void makeDrawer() {
		drawer = new ProbeDrawer(world->world);
		world->world->setDebugDrawer(drawer);
	}

	// Clears the frame buffer, makes the drawer's program current with identity matrices, runs the calls,
	// and reads every pixel back.
	Image drawDirect(const std::function<void()>& calls) {
		glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer->frameBufferId);
		glViewport(0, 0, SIZE, SIZE);
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		glDisable(GL_DEPTH_TEST);
		MatrixStack stack;
		RenderOptions options;
		glUseProgram(static_cast<GLuint>(drawer->shader->programId));
		drawer->shader->makeDirty();
		drawer->shader->clean(&stack, &options, drawer);
		calls();
		return readBack();
	}

	Image readBack() {
		std::vector<uint8_t> bytes(SIZE * SIZE * 4);
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glReadPixels(0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		Image image(SIZE * SIZE);
		for(size_t i = 0; i < image.size(); ++i) {
			image[i] = rgba(bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], 255);
		}
		return image;
	}

	static uint32_t at(const Image& image, int x, int y) { return image[y * SIZE + x]; }

	btBoxShape boxShape{btVector3(0.6f, 0.6f, 0.6f)};  // outlives the world's body
	BulletWorld* world = new BulletWorld(0, -9.8f, 0); // deleted at tear-down, after the drawer
	ProbeDrawer* drawer = nullptr;                      // deleted at tear-down
};

const uint32_t BLACK = MeshDrawFixture::rgba(0, 0, 0);

} // namespace

// Mode 0 (what the UI layer sets) asks for nothing; the line width and the depth test are left as found,
// and the drawer's shader stays current and in the options.
TEST_F(BulletDebugDrawerTest, modeZeroDrawsNothingAndRestoresState) {
	addBox();
	makeDrawer();
	EXPECT_EQ(drawer->getDebugMode(), 0);
	struct Case {
		bool depthTest;
		float lineWidth; // pixels
	};
	for(const Case& c : {Case{true, 1.0f}, Case{false, 3.0f}}) {
		SCOPED_TRACE(c.depthTest);
		c.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
		glLineWidth(c.lineWidth);
		RenderOptions options;
		EXPECT_EQ(render(drawer, options), black());
		EXPECT_EQ(drawer->lines, 0);
		EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, c.depthTest);
		GLfloat width = 0;
		glGetFloatv(GL_LINE_WIDTH, &width);
		EXPECT_EQ(width, c.lineWidth);
		EXPECT_EQ(options.shader, drawer->shader);
		GLint program = 0;
		glGetIntegerv(GL_CURRENT_PROGRAM, &program);
		EXPECT_EQ(program, drawer->shader->programId);
	}
}

// With wireframe on, the box's edges are drawn in Bullet's colour for a resting static body (green),
// with wide lines and no depth test; both are put back afterwards.
TEST_F(BulletDebugDrawerTest, wireframeDrawsTheBoxEdges) {
	addBox();
	makeDrawer();
	drawer->setDebugMode(btIDebugDraw::DBG_DrawWireframe);
	EXPECT_EQ(drawer->debugMode, btIDebugDraw::DBG_DrawWireframe);
	glEnable(GL_DEPTH_TEST);
	glLineWidth(1.0f);
	RenderOptions options;
	Image image = render(drawer, options);

	EXPECT_EQ(drawer->lines, 12);
	EXPECT_EQ(drawer->seenLineWidth, 2.5f);
	EXPECT_FALSE(drawer->seenDepthTest);
	const uint32_t green = rgba(0, 255, 0);
	for(auto [x, y] : {std::array<int, 2>{1, 3}, {6, 4}, {3, 1}, {4, 6}}) {
		EXPECT_EQ(at(image, x, y), green) << x << ", " << y;
	}
	for(auto [x, y] : {std::array<int, 2>{3, 3}, {4, 3}, {3, 4}, {4, 4}}) {
		EXPECT_EQ(at(image, x, y), BLACK) << x << ", " << y;
	}
	EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
	GLfloat width = 0;
	glGetFloatv(GL_LINE_WIDTH, &width);
	EXPECT_EQ(width, 1.0f);
	// The colour attribute that later draws without a colour buffer would read is back at GL's default.
	GLfloat colour[4] = {9, 9, 9, 9};
	glGetVertexAttribfv(static_cast<GLuint>(drawer->shader->aVertexColorLocation), GL_CURRENT_VERTEX_ATTRIB, colour);
	EXPECT_EQ(std::vector<float>(colour, colour + 4), std::vector<float>({0, 0, 0, 1}));

	// Hidden, the drawer asks the world for nothing.
	drawer->setVisible(false);
	EXPECT_EQ(render(drawer, options), black());
	EXPECT_EQ(drawer->lines, 12);
}

// The one-colour line is the two-colour line with the colour twice; the colours reach the pixels.
TEST_F(BulletDebugDrawerTest, linesInTheirColours) {
	makeDrawer();
	const btVector3 from(-1, 0.1f, 0), to(1, 0.1f, 0), red(1, 0, 0);
	Image one = drawDirect([&] { drawer->drawLine(from, to, red); });
	Image two = drawDirect([&] { drawer->drawLine(from, to, red, red); });
	EXPECT_EQ(one, two);
	for(int x = 0; x < SIZE; ++x) {
		EXPECT_EQ(at(one, x, 4), rgba(255, 0, 0)) << x;
		EXPECT_EQ(at(one, x, 0), BLACK) << x;
	}

	// From red to blue: red at the left end, blue at the right.
	Image blend = drawDirect([&] { drawer->drawLine(from, to, red, btVector3(0, 0, 1)); });
	EXPECT_GT(blend[4 * SIZE + 0] >> 24, 200u);
	EXPECT_LT(blend[4 * SIZE + 0] >> 24, 255u);
	EXPECT_GT((blend[4 * SIZE + SIZE - 1] >> 8) & 0xFF, 200u);
}

// A contact point is a line from the point along its normal, whatever the distance.
TEST_F(BulletDebugDrawerTest, contactPointIsALineAlongTheNormal) {
	makeDrawer();
	const btVector3 point(0.1f, -0.5f, 0), normal(0, 1, 0), white(1, 1, 1);
	Image near = drawDirect([&] { drawer->drawContactPoint(point, normal, 0.0f, 1, white); });
	Image far = drawDirect([&] { drawer->drawContactPoint(point, normal, 100.0f, 7, white); });
	EXPECT_EQ(near, far);
	Image line = drawDirect([&] { drawer->drawLine(point, point + normal, white); });
	EXPECT_EQ(near, line);
	EXPECT_EQ(at(near, 4, 3), rgba(255, 255, 255));
	EXPECT_EQ(at(near, 4, 0), BLACK);
	EXPECT_EQ(at(near, 4, 7), BLACK);
}

// A triangle is filled in its colour and sends the unit normal of its winding.
TEST_F(BulletDebugDrawerTest, triangleWithItsNormal) {
	makeDrawer();
	Image image = drawDirect([&] {
		drawer->drawTriangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1), 1.0f);
	});
	GLfloat normal[4] = {0, 0, 0, 0};
	glGetFloatv(GL_CURRENT_NORMAL, normal);
	EXPECT_EQ(normal[0], 0.0f);
	EXPECT_EQ(normal[1], 0.0f);
	EXPECT_EQ(normal[2], 1.0f);
	// Pixels whose centres lie inside (x, y >= 0, x + y < 1 in clip units) and well outside.
	const uint32_t blue = rgba(0, 0, 255);
	for(auto [x, y] : {std::array<int, 2>{4, 4}, {5, 5}, {6, 4}, {4, 6}}) {
		EXPECT_EQ(at(image, x, y), blue) << x << ", " << y;
	}
	for(auto [x, y] : {std::array<int, 2>{6, 6}, {7, 7}, {3, 3}, {3, 5}, {5, 3}}) {
		EXPECT_EQ(at(image, x, y), BLACK) << x << ", " << y;
	}

	// Wound the other way and three times larger, the normal is still of unit length, the other way round.
	drawDirect([&] {
		drawer->drawTriangle(btVector3(0, 0, 0), btVector3(0, 3, 0), btVector3(3, 0, 0), btVector3(0, 0, 1), 1.0f);
	});
	glGetFloatv(GL_CURRENT_NORMAL, normal);
	EXPECT_EQ(normal[2], -1.0f);
}

// A sphere is solid and drawn around its position.
TEST_F(BulletDebugDrawerTest, sphereAroundItsPosition) {
	makeDrawer();
	Image image = drawDirect([&] { drawer->drawSphere(btVector3(0.5f, 0.5f, 0), 0.4f, btVector3(1, 1, 0)); });
	const uint32_t yellow = rgba(255, 255, 0);
	EXPECT_EQ(at(image, 6, 6), yellow);
	EXPECT_EQ(at(image, 5, 5), yellow);
	EXPECT_EQ(at(image, 2, 2), BLACK);
	EXPECT_EQ(at(image, 1, 6), BLACK);
}

// Text only moves the raster position (here through GL's own identity matrices to window pixels).
TEST_F(BulletDebugDrawerTest, textSetsTheRasterPositionOnly) {
	makeDrawer();
	Image image = drawDirect([&] {
		glUseProgram(0);
		drawer->draw3dText(btVector3(0.5f, -0.5f, 0), "label");
	});
	EXPECT_EQ(image, black());
	GLfloat position[4] = {0, 0, 0, 0};
	glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
	EXPECT_FLOAT_EQ(position[0], 6.0f);
	EXPECT_FLOAT_EQ(position[1], 2.0f);
}

// Warnings are printed as data with a line feed: format directives in them are printed, not read.
TEST_F(BulletDebugDrawerTest, reportErrorWarningPrintsTheTextAsData) {
	makeDrawer();
	struct Case {
		const char* text;
		std::string printed;
	};
	const Case cases[] = {
		{"abc", "abc\n"},
		{"100% %s %n %x %%", "100% %s %n %x %%\n"},
		{"", "\n"},
		{nullptr, "\n"},
	};
	for(const Case& c : cases) {
		testing::internal::CaptureStdout();
		drawer->reportErrorWarning(c.text);
		std::fflush(stdout);
		EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
	}
}

// Load and unload reach the shader and the child transform.
TEST_F(BulletDebugDrawerTest, loadAndUnload) {
	makeDrawer();
	EXPECT_NE(drawer->shader->programId, -1);
	drawer->unload();
	EXPECT_FALSE(drawer->loaded);
	EXPECT_FALSE(drawer->childTransform->loaded);
	EXPECT_EQ(drawer->shader->programId, -1);
	drawer->load();
	EXPECT_TRUE(drawer->loaded);
	EXPECT_TRUE(drawer->childTransform->loaded);
	EXPECT_NE(drawer->shader->programId, -1);
	// Still draws after the reload.
	addBox();
	drawer->setDebugMode(btIDebugDraw::DBG_DrawWireframe);
	RenderOptions options;
	EXPECT_EQ(at(render(drawer, options), 1, 3), rgba(0, 255, 0));
}

// A deleted drawer is detached from its world, which then steps and draws without it (Bullet asks the
// drawer for its mode inside every step). A drawer that is not the world's leaves the world's alone.
TEST_F(BulletDebugDrawerTest, deletedDrawerIsDetachedFromItsWorld) {
	addBox();
	makeDrawer();
	auto* other = new BulletDebugDrawer(world->world);
	delete other;
	EXPECT_EQ(world->world->getDebugDrawer(), drawer);

	delete drawer;
	drawer = nullptr;
	EXPECT_EQ(world->world->getDebugDrawer(), nullptr);
	Step step;
	step.deltaTime = 1.0 / 60.0;
	world->update(&step);
	world->world->debugDrawWorld();
}

// A deleted world is forgotten by every drawer made for it, whether the world holds that drawer or
// another one or none: each then draws nothing, and deleting it touches no freed world.
TEST_F(BulletDebugDrawerTest, deletedWorldIsForgottenByItsDrawers) {
	enum Attached { OURS, ANOTHER, NONE };
	struct Case {
		const char* name;
		Attached attached;
	};
	for(const Case& c : {Case{"attached", OURS}, Case{"another attached", ANOTHER}, Case{"none attached", NONE}}) {
		SCOPED_TRACE(c.name);
		if(world == nullptr) {
			world = new BulletWorld(0, -9.8f, 0);
		}
		addBox();
		drawer = new ProbeDrawer(world->world);
		std::unique_ptr<BulletDebugDrawer> other(new BulletDebugDrawer(world->world));
		if(c.attached == OURS) {
			world->world->setDebugDrawer(drawer);
		} else if(c.attached == ANOTHER) {
			world->world->setDebugDrawer(other.get());
		}
		drawer->setDebugMode(btIDebugDraw::DBG_DrawWireframe);

		delete world;
		world = nullptr;
		EXPECT_EQ(drawer->world, nullptr);
		EXPECT_EQ(other->world, nullptr);
		RenderOptions options;
		EXPECT_EQ(render(drawer, options), black());
		EXPECT_EQ(drawer->lines, 0);
		delete drawer;
		drawer = nullptr;
	}
}
