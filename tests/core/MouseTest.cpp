// Mouse state as the window callbacks fill it: the relative, clamped position with y turned upward, events
// ignored while inactive, the scroll offset, and the button sets across executed steps. Runs against a real
// 800 x 600 window, since the position is held inside the window's size.

#include "core/Mouse.h"
#include "core/Tessary.h"

#include "support/EngineFixture.h"
#include "support/InputState.h"

#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double WIDTH = 800;
constexpr double HEIGHT = 600;
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double INFINITE = std::numeric_limits<double>::infinity();

class MouseTest : public EngineFixture {
protected:
	void SetUp() override {
		writeConfig(R"({"resolution": {"x": 800, "y": 600}})");
		EngineFixture::SetUp();
		resetInputState();
		int width = 0;
		int height = 0;
		glfwGetWindowSize(tessary::window, &width, &height);
		ASSERT_EQ(width, WIDTH);
		ASSERT_EQ(height, HEIGHT);
	}

	// A cursor event as GLFW reports it: from the top-left corner, y downward.
	static void moveCursor(double x, double y) { tessary::mousePositionCallback(tessary::window, x, y); }

	Mouse* mouse = Mouse::getInstance();
};

struct PositionCase {
	const char* name;
	std::vector<std::pair<double, double>> events; // GLFW cursor places, in order
	double x, y;                                    // Mouse position afterwards, y from the bottom
};

class MousePositionTest : public MouseTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(MousePositionTest, followsTheCursorInsideTheWindow) {
	for(const auto& event : GetParam().events) {
		moveCursor(event.first, event.second);
	}
	EXPECT_EQ(mouse->x, GetParam().x);
	EXPECT_EQ(mouse->y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, MousePositionTest,
    ::testing::Values(
        // From the start at (0, 0), the first event puts the position at the reported place.
        PositionCase{"firstEventPlacesThePosition", {{100, 200}}, 100, HEIGHT - 200},
        // GLFW's top edge is the engine's window height, its bottom edge the engine's 0.
        PositionCase{"topEdgeIsTheWindowHeight", {{0, 0}}, 0, HEIGHT},
        PositionCase{"bottomEdgeIsZero", {{10, 0}, {10, HEIGHT}}, 10, 0},
        // Held at the edge however far the cursor goes, and back inside at once when it turns round.
        PositionCase{"farPastTheRightEdgeThenBackTen", {{WIDTH + 5000, 300}, {WIDTH + 4990, 300}}, WIDTH - 10, 300},
        PositionCase{"pastTheBottomLeftThenBackTen", {{-300, HEIGHT + 300}, {-290, HEIGHT + 290}}, 10, 10},
        // The position moves by the cursor's displacement, not to its place.
        PositionCase{"movesByDisplacement", {{700, 300}, {1000, 300}, {600, 300}}, 400, 300},
        PositionCase{"infiniteIsHeldAtTheEdges", {{INFINITE, -INFINITE}}, WIDTH, HEIGHT},
        // A position that is not a number is put at 0.
        PositionCase{"notANumberBecomesZero", {{100, 100}, {NOT_A_NUMBER, NOT_A_NUMBER}}, 0, 0},
        PositionCase{"infiniteTwiceBecomesZero", {{INFINITE, -INFINITE}, {INFINITE, -INFINITE}}, 0, 0}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

// While inactive (focus lost) position events are dropped, raw values included; the first event afterwards
// moves the position by the whole displacement since the last event taken, clamped to the window.
TEST_F(MouseTest, inactiveIgnoresPositionEvents) {
	moveCursor(100, 100);
	ASSERT_EQ(mouse->x, 100);
	ASSERT_EQ(mouse->y, 500);

	mouse->active = false;
	moveCursor(400, 50);
	EXPECT_EQ(mouse->x, 100);
	EXPECT_EQ(mouse->y, 500);
	EXPECT_EQ(mouse->rawX, 100);
	EXPECT_EQ(mouse->rawY, 500);

	mouse->active = true;
	moveCursor(1000, 150);
	EXPECT_EQ(mouse->x, WIDTH);
	EXPECT_EQ(mouse->y, 450);
	EXPECT_EQ(mouse->rawX, 1000);
	EXPECT_EQ(mouse->rawY, 450);
}

TEST_F(MouseTest, scrollOffsetIsReplacedAndClearedByUpdate) {
	tessary::mouseScrollCallback(tessary::window, 4, 1.5);
	tessary::mouseScrollCallback(tessary::window, -9, -2);
	EXPECT_EQ(mouse->scrollDelta, -2); // the second vertical offset, not the sum; x is not used

	mouse->update();
	EXPECT_EQ(mouse->scrollDelta, 0);
}

TEST_F(MouseTest, updateKeepsPositionAndHeldButtons) {
	moveCursor(30, 40);
	tessary::mouseButtonCallback(tessary::window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
	mouse->update();

	EXPECT_EQ(mouse->x, 30);
	EXPECT_EQ(mouse->y, HEIGHT - 40);
	EXPECT_EQ(mouse->pressedButtons.count(GLFW_MOUSE_BUTTON_RIGHT), 1u);
	EXPECT_TRUE(mouse->justPressedButtons.empty());
}

struct ButtonStep {
	std::vector<std::pair<int, int>> events; // (button, action), in order
	bool leftHeld, leftJustPressed, leftJustReleased;
};

struct ButtonCase {
	const char* name;
	std::vector<ButtonStep> steps;
};

class MouseButtonTest : public MouseTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MouseButtonTest, setsAcrossSteps) {
	int stepNumber = 0;
	for(const ButtonStep& step : GetParam().steps) {
		SCOPED_TRACE("step " + std::to_string(++stepNumber));
		for(const auto& event : step.events) {
			tessary::mouseButtonCallback(tessary::window, event.first, event.second, 0);
		}
		EXPECT_EQ(mouse->pressedButtons.count(GLFW_MOUSE_BUTTON_LEFT) == 1, step.leftHeld);
		EXPECT_EQ(mouse->leftJustPressed(), step.leftJustPressed);
		EXPECT_EQ(mouse->leftJustReleased(), step.leftJustReleased);
		mouse->update(); // end of the executed step
	}
}

constexpr int LEFT = GLFW_MOUSE_BUTTON_LEFT;
constexpr int RIGHT = GLFW_MOUSE_BUTTON_RIGHT;
constexpr int P = GLFW_PRESS;
constexpr int R = GLFW_RELEASE;

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseButtonTest,
    ::testing::Values(
        // A quick click between two steps: seen as pressed and released by one update, not held.
        ButtonCase{"clickInOneStep", {{{{LEFT, P}, {LEFT, R}}, false, true, true}, {{}, false, false, false}}},
        ButtonCase{"clickWhileHeld", {{{{LEFT, P}}, true, true, false}, {{{LEFT, R}, {LEFT, P}, {LEFT, R}}, false, true, true}}},
        ButtonCase{"releaseAndPressInOneStep", {{{{LEFT, P}}, true, true, false}, {{{LEFT, R}, {LEFT, P}}, true, true, true}}},
        ButtonCase{"heldOverSteps", {{{{LEFT, P}}, true, true, false}, {{}, true, false, false}, {{{LEFT, R}}, false, false, true}}},
        ButtonCase{"otherButtonsAreNotLeft", {{{{RIGHT, P}, {GLFW_MOUSE_BUTTON_MIDDLE, P}}, false, false, false},
                                              {{{RIGHT, R}}, false, false, false}}}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

} // namespace
