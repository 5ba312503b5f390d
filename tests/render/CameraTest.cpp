// The cameras: projections and views, the world-to-pixel mapping, the orientation built from pitch and
// yaw, the eased turn toward it, and the mouse look. Projections from the window run in a real window.

#include "core/Mouse.h"
#include "core/Step.h"
#include "core/Tessary.h"
#include "core/Transform.h"
#include "render/MousePerspectiveCamera.h"
#include "render/OrthographicCamera.h"
#include "render/PerspectiveCamera.h"
#include "support/EngineFixture.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const glm::vec3 kUp(0, 1, 0);
const glm::vec3 kRight(0, 0, 1);
const float kSqrt3 = 1.7320508f;

void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance = 1e-5f) {
	for(int col = 0; col < 4; ++col) {
		for(int row = 0; row < 4; ++row) {
			EXPECT_NEAR(actual[col][row], expected[col][row], tolerance) << "column " << col << ", row " << row;
		}
	}
}

void expectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
	EXPECT_NEAR(actual.x, expected.x, tolerance);
	EXPECT_NEAR(actual.y, expected.y, tolerance);
	EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// q and -q are the same rotation, so compare up to sign.
void expectSameRotation(const glm::quat& actual, const glm::quat& expected, float tolerance = 1e-5f) {
	float sign = glm::dot(actual, expected) < 0 ? -1.0f : 1.0f;
	EXPECT_NEAR(actual.w, sign * expected.w, tolerance);
	EXPECT_NEAR(actual.x, sign * expected.x, tolerance);
	EXPECT_NEAR(actual.y, sign * expected.y, tolerance);
	EXPECT_NEAR(actual.z, sign * expected.z, tolerance);
}

glm::quat yawPitch(float yawDegrees, float pitchDegrees) {
	return glm::angleAxis(glm::radians(yawDegrees), kUp) * glm::angleAxis(glm::radians(pitchDegrees), kRight);
}

// Puts deltaTimeCorrection back after the test, since it is process-wide.
class DeltaTimeCorrection {
public:
	explicit DeltaTimeCorrection(double value) : saved(tessary::deltaTimeCorrection) {
		tessary::deltaTimeCorrection = value;
	}
	~DeltaTimeCorrection() { tessary::deltaTimeCorrection = saved; }

private:
	double saved;
};

// The mouse singleton outlives every test; start each from a cursor at rest at the origin.
void resetMouse() {
	Mouse* mouse = Mouse::getInstance();
	mouse->rawX = mouse->rawY = 0;
	mouse->x = mouse->y = 0;
}

class CameraWindowTest : public EngineFixture {};

} // namespace

TEST_F(CameraWindowTest, PerspectiveProjectionFollowsTheWindowAspect) {
	int width = 0;
	int height = 0;
	glfwGetWindowSize(tessary::window, &width, &height);
	ASSERT_EQ(width, 1728);
	ASSERT_EQ(height, 972);
	const float aspect = 16.0f / 9.0f;

	PerspectiveCamera camera;
	glm::mat4 projection = camera.getProjectionMatrix();
	expectMatrixNear(projection, glm::perspective(glm::radians(60.0f), aspect, 1.0f, 100.0f));
	// The same by hand: 1 / tan(30 degrees) is sqrt(3); near 1, far 100.
	glm::mat4 byHand(0.0f);
	byHand[0][0] = kSqrt3 / aspect;
	byHand[1][1] = kSqrt3;
	byHand[2][2] = -101.0f / 99.0f;
	byHand[2][3] = -1.0f;
	byHand[3][2] = -200.0f / 99.0f;
	expectMatrixNear(projection, byHand);

	// Field of view and planes are read at every call.
	camera.fieldOfView = 90;
	camera.nearClip = 0.5f;
	camera.farClip = 50;
	expectMatrixNear(camera.getProjectionMatrix(), glm::perspective(glm::radians(90.0f), aspect, 0.5f, 50.0f));
}

TEST(OrthographicCameraTest, MapsItsBoundsToTheClipSpaceCorners) {
	OrthographicCamera camera(0, 640, 0, 480, -1000, 1000);
	struct Case {
		glm::vec3 world;
		glm::vec3 normalised;
	};
	const Case cases[] = {
	    {{0, 0, 0}, {-1, -1, 0}},
	    {{640, 480, 0}, {1, 1, 0}},
	    {{320, 240, 0}, {0, 0, 0}},
	    {{0, 480, 500}, {-1, 1, 0.5f}},
	    {{640, 0, -1000}, {1, -1, -1}},
	};
	glm::mat4 pv = camera.getProjectionMatrix() * camera.getViewMatrix();
	for(const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "world " << c.world.x << ", " << c.world.y << ", " << c.world.z);
		glm::vec4 clip = pv * glm::vec4(c.world, 1.0f);
		EXPECT_NEAR(clip.w, 1.0f, 1e-6f);
		expectVecNear(glm::vec3(clip), c.normalised);
	}
	// Its axes are fixed: it looks along +z with y up.
	expectVecNear(camera.forwardVectorRotated, {0, 0, 1});
	expectVecNear(camera.upVectorRotated, {0, 1, 0});
	expectVecNear(camera.rightVectorRotated, {1, 0, 0});
}

TEST(OrthographicCameraTest, WorldToScreenGivesPixelsFromTheBottomLeft) {
	OrthographicCamera camera(0, 640, 0, 480, -1000, 1000);
	expectVecNear(camera.worldToScreen({0, 0, 0}, 640, 480), {0, 0, 0}, 1e-3f);
	expectVecNear(camera.worldToScreen({640, 480, 0}, 640, 480), {640, 480, 0}, 1e-3f);
	expectVecNear(camera.worldToScreen({160, 360, 0}, 640, 480), {160, 360, 0}, 1e-3f);
	// The pixel size given scales the result, whatever the camera's bounds.
	expectVecNear(camera.worldToScreen({640, 480, 0}, 1280, 960), {1280, 960, 0}, 1e-3f);
}

TEST(OrthographicCameraTest, LooksFromItsParentsPosition) {
	// The holder owns the camera and deletes it.
	Transform holder;
	OrthographicCamera* camera = new OrthographicCamera(0, 640, 0, 480, -1000, 1000);
	holder.addChild(camera, false);
	holder.translate(100, 50, 0, false);
	expectVecNear(camera->worldToScreen({100, 50, 0}, 640, 480), {0, 0, 0}, 1e-3f);
	expectVecNear(camera->worldToScreen({740, 530, 0}, 640, 480), {640, 480, 0}, 1e-3f);
}

TEST_F(CameraWindowTest, PerspectiveWorldToScreenDividesXYButNotZ) {
	DeltaTimeCorrection full(1.0);
	PerspectiveCamera camera;
	camera.update(&tessary::step);
	// Looking along +x from the origin: view x is world z, view y is world y, view z is -(world x).
	// Clip w is 10; x uses the window's aspect 16:9 even though the pixel size asked for is 640 x 480.
	glm::vec3 screen = camera.worldToScreen({10, 2, 1}, 640, 480);
	EXPECT_NEAR(screen.x, (1.0f + kSqrt3 / (16.0f / 9.0f) / 10.0f) * 320.0f, 1e-3f);
	EXPECT_NEAR(screen.y, (1.0f + kSqrt3 * 2.0f / 10.0f) * 240.0f, 1e-3f);
	// clip z = (-101/99) * (-10) - 200/99 = 810/99, left undivided.
	EXPECT_NEAR(screen.z, 810.0f / 99.0f, 1e-4f);
}

// A minimised window reports a height (or width) of 0; X never gives a real window such a size, so the
// rule is checked on its own and then through a camera that has seen a normal window first.
TEST(PerspectiveCameraTest, WindowWithoutAreaKeepsTheLastAspect) {
	struct Case {
		int width;
		int height;
		float expected;
	};
	const Case cases[] = {
	    {1728, 972, 16.0f / 9.0f}, {972, 1728, 9.0f / 16.0f}, {1728, 0, 1.5f},
	    {0, 972, 1.5f},            {0, 0, 1.5f},              {-5, 10, 1.5f},
	};
	for(const Case& c : cases) {
		EXPECT_FLOAT_EQ(PerspectiveCamera::aspectRatio(c.width, c.height, 1.5f), c.expected)
		    << c.width << " x " << c.height;
	}
}

TEST_F(CameraWindowTest, ProjectionRemembersTheLastWindowAspect) {
	PerspectiveCamera camera;
	EXPECT_FLOAT_EQ(camera.lastAspect, 1.0f);
	glm::mat4 projection = camera.getProjectionMatrix();
	EXPECT_FLOAT_EQ(camera.lastAspect, 16.0f / 9.0f);
	for(int col = 0; col < 4; ++col) {
		for(int row = 0; row < 4; ++row) {
			EXPECT_TRUE(std::isfinite(projection[col][row]));
		}
	}
}

// The sizes a minimised window reports, handed to the projection directly: after a normal window they keep
// its aspect, so the matrix stays finite and unchanged; a window with an area again is followed at once.
TEST(PerspectiveCameraTest, ProjectionForASizeWithoutAreaKeepsTheLastAspect) {
	PerspectiveCamera camera;
	const glm::mat4 wide = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 1.0f, 100.0f);
	expectMatrixNear(camera.projectionForSize(1728, 972), wide);
	const int sizes[][2] = {{1728, 0}, {0, 972}, {1728, -1}};
	for(const auto& size : sizes) {
		SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
		expectMatrixNear(camera.projectionForSize(size[0], size[1]), wide);
		EXPECT_FLOAT_EQ(camera.lastAspect, 16.0f / 9.0f);
	}
	expectMatrixNear(camera.projectionForSize(972, 1728),
	                 glm::perspective(glm::radians(60.0f), 9.0f / 16.0f, 1.0f, 100.0f));
}

TEST(PerspectiveCameraTest, LooksAlongPlusXAfterItsFirstUpdate) {
	DeltaTimeCorrection full(1.0);
	PerspectiveCamera camera;
	expectVecNear(camera.lookAtSpot, {0, 0, 0});
	camera.update(&tessary::step);
	expectVecNear(camera.lookAtSpot, {1, 0, 0});
	expectMatrixNear(camera.getViewMatrix(), glm::lookAt(glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)));
}

TEST(PerspectiveCameraTest, ViewUsesTheParentsPositionAndTheLookAtOffset) {
	DeltaTimeCorrection full(1.0);
	struct Case {
		glm::vec3 position;
		glm::vec3 offset;
		glm::vec3 centre;
	};
	const Case cases[] = {
	    {{5, 2, 3}, {0, 0, 0}, {6, 2, 3}},
	    {{5, 2, 3}, {0, 1, 0}, {6, 3, 3}},
	    {{-4, 0, 7}, {2, 0, -1}, {-1, 0, 6}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "position " << c.position.x << ", " << c.position.y << ", " << c.position.z);
		Transform holder;
		PerspectiveCamera* camera = new PerspectiveCamera();
		holder.addChild(camera, false);
		holder.translate(c.position.x, c.position.y, c.position.z, false);
		camera->lookAtOffset = c.offset;
		camera->update(&tessary::step);
		expectMatrixNear(camera->getViewMatrix(), glm::lookAt(c.position, c.centre, glm::vec3(0, 1, 0)));
	}
}

TEST(CameraOrientationTest, YawThenPitchAsATable) {
	struct Case {
		float yaw;
		float pitch;
		glm::vec3 forward; // (1, 0, 0) turned, worked out by hand; NaN where only the quaternion is checked
	};
	const float n = std::nanf("");
	const Case cases[] = {
	    {0, 0, {1, 0, 0}},
	    {90, 0, {0, 0, -1}},
	    {0, 90, {0, 1, 0}},
	    {180, 0, {-1, 0, 0}},
	    {90, 90, {0, 1, 0}},
	    {-90, 45, {0, 0.70710678f, 0.70710678f}},
	    {30, -60, {n, n, n}},
	    {405, 10, {n, n, n}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << ", pitch " << c.pitch);
		PerspectiveCamera camera;
		camera.yaw = c.yaw;
		camera.pitch = c.pitch;
		glm::quat orientation = camera.calcOrientation();
		expectSameRotation(orientation, yawPitch(c.yaw, c.pitch));
		if(!std::isnan(c.forward.x)) {
			expectVecNear(orientation * glm::vec3(1, 0, 0), c.forward);
		}
	}
}

TEST(CameraOrientationTest, UsesTheLocalAxesNormalised) {
	// Yaw and pitch turn about whatever local axes are set, and axes of any length turn by the same angle.
	PerspectiveCamera camera;
	camera.upVectorLocal = glm::vec3(0, 3, 0);
	camera.rightVectorLocal = glm::vec3(0.5f, 0, 0);
	camera.yaw = 90;
	camera.pitch = 30;
	glm::quat expected =
	    glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
	expectSameRotation(camera.calcOrientation(), expected);
}

TEST(PerspectiveCameraTest, EasesTowardItsPitchAndYaw) {
	struct Case {
		const char* name;
		glm::quat start;    // the transform's orientation before the update
		float yaw;          // the target
		float pitch;
		double correction;  // deltaTimeCorrection of the step
		glm::quat expected; // the orientation after one update
	};
	const glm::quat identity(1, 0, 0, 0);
	const Case cases[] = {
	    {"yaw 90 from rest moves 15 %", identity, 90, 0, 1.0, yawPitch(13.5f, 0)},
	    {"pitch 60 from rest moves 15 %", identity, 0, 60, 1.0, yawPitch(0, 9)},
	    {"half a step moves 7.5 %", identity, 40, 0, 0.5, yawPitch(3, 0)},
	    {"target equal to rest changes nothing", identity, 0, 0, 1.0, identity},
	    {"target equal to a turned start changes nothing", yawPitch(30, 20), 30, 20, 1.0, yawPitch(30, 20)},
	    {"across 180 degrees goes the short way", yawPitch(170, 0), -170, 0, 1.0, yawPitch(173, 0)},
	    {"a negated start is the same rotation", -identity, 90, 0, 1.0, yawPitch(13.5f, 0)},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		DeltaTimeCorrection correction(c.correction);
		PerspectiveCamera camera;
		camera.childTransform->setOrientation(c.start);
		camera.yaw = c.yaw;
		camera.pitch = c.pitch;
		camera.update(&tessary::step);

		glm::quat orientation = camera.childTransform->orientation;
		expectSameRotation(orientation, c.expected);
		expectSameRotation(camera.lastOrientation, c.start);
		// The rotated vectors and the look-at point follow the new orientation.
		expectVecNear(camera.forwardVectorRotated, c.expected * glm::vec3(1, 0, 0));
		expectVecNear(camera.upVectorRotated, c.expected * glm::vec3(0, 1, 0));
		expectVecNear(camera.rightVectorRotated, c.expected * glm::vec3(0, 0, 1));
		expectVecNear(camera.lookAtSpot, c.expected * glm::vec3(1, 0, 0));
	}
}

TEST(PerspectiveCameraTest, RepeatedStepsConvergeOnTheTarget) {
	DeltaTimeCorrection full(1.0);
	PerspectiveCamera camera;
	camera.yaw = 60;
	// The remaining angle shrinks to 85 % per step: after 2 steps 60 * 0.85^2 = 43.35 degrees remain.
	camera.update(&tessary::step);
	camera.update(&tessary::step);
	expectSameRotation(camera.childTransform->orientation, yawPitch(60.0f - 43.35f, 0), 1e-4f);
	for(int i = 0; i < 200; ++i) {
		camera.update(&tessary::step);
	}
	expectSameRotation(camera.childTransform->orientation, yawPitch(60, 0), 1e-4f);
}

TEST(MousePerspectiveCameraTest, TurnsByTheCursorMovement) {
	struct Case {
		const char* name;
		double rawX; // cursor after moving from (100, 100)
		double rawY;
		float mouseSpeed;
		bool enabled;
		float pitch; // expected, starting from pitch 10 and yaw -20
		float yaw;
	};
	const Case cases[] = {
	    {"no movement", 100, 100, 0.05f, true, 10, -20},
	    {"0.005 is ignored", 100.005, 99.995, 0.05f, true, 10, -20},
	    {"left raises yaw", 90, 100, 0.05f, true, 10, -19.5f},
	    {"right lowers yaw", 110, 100, 0.05f, true, 10, -20.5f},
	    {"up raises pitch", 100, 120, 0.05f, true, 11, -20},
	    {"down lowers pitch", 100, 80, 0.05f, true, 9, -20},
	    {"speed scales both", 90, 105, 0.2f, true, 11, -18},
	    {"disabled does not turn", 50, 150, 0.05f, false, 10, -20},
	};
	DeltaTimeCorrection full(1.0);
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		resetMouse();
		MousePerspectiveCamera camera;
		camera.pitch = 10;
		camera.yaw = -20;
		camera.lastMouseX = 100;
		camera.lastMouseY = 100;
		camera.mouseSpeed = c.mouseSpeed;
		camera.enabled = c.enabled;
		Mouse::getInstance()->rawX = c.rawX;
		Mouse::getInstance()->rawY = c.rawY;
		camera.update(&tessary::step);
		EXPECT_NEAR(camera.pitch, c.pitch, 1e-4f);
		EXPECT_NEAR(camera.yaw, c.yaw, 1e-4f);
		// The cursor is tracked in every case.
		EXPECT_EQ(camera.lastMouseX, c.rawX);
		EXPECT_EQ(camera.lastMouseY, c.rawY);
	}
	resetMouse();
}

TEST(MousePerspectiveCameraTest, EnablingAfterTrackingCausesNoJump) {
	DeltaTimeCorrection full(1.0);
	resetMouse();
	MousePerspectiveCamera camera;
	camera.enabled = false;
	Mouse::getInstance()->rawX = 300;
	Mouse::getInstance()->rawY = -40;
	camera.update(&tessary::step);
	camera.enabled = true;
	camera.update(&tessary::step);
	EXPECT_EQ(camera.pitch, 0);
	EXPECT_EQ(camera.yaw, 0);
	resetMouse();
}

TEST(MousePerspectiveCameraTest, StartsFromTheClampedPositionAndComparesRawOnes) {
	DeltaTimeCorrection full(1.0);
	resetMouse();
	Mouse* mouse = Mouse::getInstance();
	mouse->x = 5;
	mouse->y = 7;
	mouse->rawX = 25;
	mouse->rawY = 7;
	MousePerspectiveCamera camera;
	EXPECT_EQ(camera.mouse, mouse);
	EXPECT_EQ(camera.lastMouseX, 5);
	EXPECT_EQ(camera.lastMouseY, 7);
	EXPECT_FLOAT_EQ(camera.mouseSpeed, 0.05f);
	EXPECT_TRUE(camera.enabled);
	camera.update(&tessary::step);
	// dx = 5 - 25 = -20, so yaw turns by -1 degree.
	EXPECT_NEAR(camera.yaw, -1.0f, 1e-5f);
	EXPECT_EQ(camera.pitch, 0);
	resetMouse();
}
