// Keyboard state as the key callback fills it: the held, just-pressed and just-released sets across executed
// steps, key repeats, and the modifier flags. The key callback does not look at its window, so none is made.

#include "core/Keyboard.h"
#include "core/Tessary.h"

#include "support/InputState.h"

#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <string>
#include <vector>

namespace {

constexpr int KEY = GLFW_KEY_A;
constexpr int SCANCODE = 38;

void sendKey(int key, int action, int mods = 0) {
	tessary::keyCallback(nullptr, key, SCANCODE, action, mods);
}

struct Seen {
	bool down, justDown, justUp;
};

// One executed step: the events polled before it and what the update then sees for KEY.
struct StepEvents {
	std::vector<int> actions; // GLFW_PRESS, GLFW_RELEASE or GLFW_REPEAT, in order
	Seen seen;
};

struct KeyCase {
	const char* name;
	std::vector<StepEvents> steps;
};

class KeyboardStepTest : public ::testing::TestWithParam<KeyCase> {
protected:
	void SetUp() override { resetInputState(); }
};

TEST_P(KeyboardStepTest, setsAcrossSteps) {
	Keyboard* keyboard = Keyboard::getInstance();
	int stepNumber = 0;
	for(const StepEvents& step : GetParam().steps) {
		SCOPED_TRACE("step " + std::to_string(++stepNumber));
		for(int action : step.actions) {
			sendKey(KEY, action);
		}
		EXPECT_EQ(keyboard->keyDown(KEY), step.seen.down);
		EXPECT_EQ(keyboard->keyJustDown(KEY), step.seen.justDown);
		EXPECT_EQ(keyboard->keyJustUp(KEY), step.seen.justUp);
		// The maps are sets: the only key present maps to itself.
		for(const auto* set : {&keyboard->pressedKeys, &keyboard->justPressedKeys, &keyboard->justReleasedKeys}) {
			for(const auto& entry : *set) {
				EXPECT_EQ(entry.first, KEY);
				EXPECT_EQ(entry.second, KEY);
			}
		}
		keyboard->update(); // end of the executed step
	}
}

constexpr int P = GLFW_PRESS;
constexpr int R = GLFW_RELEASE;
constexpr int REP = GLFW_REPEAT;

INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeyboardStepTest,
    ::testing::Values(
        // A quick tap between two steps: seen as pressed and released by one update, not held.
        KeyCase{"pressAndReleaseInOneStep", {{{P, R}, {false, true, true}}, {{}, {false, false, false}}}},
        KeyCase{"twoTapsInOneStep", {{{P, R, P, R}, {false, true, true}}, {{}, {false, false, false}}}},
        KeyCase{"tapWhileHeld", {{{P}, {true, true, false}}, {{R, P, R}, {false, true, true}}}},
        KeyCase{"releaseAndPressInOneStep", {{{P}, {true, true, false}}, {{R, P}, {true, true, true}}}},
        KeyCase{"heldOverSteps",
                {{{P}, {true, true, false}}, {{}, {true, false, false}}, {{}, {true, false, false}}}},
        KeyCase{"releasedAfterHolding",
                {{{P}, {true, true, false}}, {{}, {true, false, false}}, {{R}, {false, false, true}},
                 {{}, {false, false, false}}}},
        KeyCase{"repeatsAddNothing",
                {{{P}, {true, true, false}}, {{REP, REP, REP}, {true, false, false}}, {{REP}, {true, false, false}}}},
        KeyCase{"repeatWithoutPressAddsNothing", {{{REP}, {false, false, false}}}},
        KeyCase{"secondPressWhileHeldIsJustPressedAgain", {{{P}, {true, true, false}}, {{P}, {true, true, false}}}},
        KeyCase{"releaseWithoutPress", {{{R}, {false, false, true}}, {{}, {false, false, false}}}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeyboardTest, keysAreKeptApart) {
	resetInputState();
	Keyboard* keyboard = Keyboard::getInstance();
	sendKey(GLFW_KEY_LEFT, GLFW_PRESS);
	sendKey(GLFW_KEY_W, GLFW_PRESS);
	sendKey(GLFW_KEY_LEFT, GLFW_RELEASE);

	EXPECT_FALSE(keyboard->keyDown(GLFW_KEY_LEFT));
	EXPECT_TRUE(keyboard->keyJustUp(GLFW_KEY_LEFT));
	EXPECT_TRUE(keyboard->keyDown(GLFW_KEY_W));
	EXPECT_TRUE(keyboard->keyJustDown(GLFW_KEY_W));
	EXPECT_FALSE(keyboard->keyJustUp(GLFW_KEY_W));
	EXPECT_FALSE(keyboard->keyDown(GLFW_KEY_RIGHT));
	EXPECT_FALSE(keyboard->keyJustDown(GLFW_KEY_RIGHT));
	EXPECT_FALSE(keyboard->keyJustUp(GLFW_KEY_RIGHT));
}

// Every key event, a repeat included, replaces all four modifier flags with the bits it carries.
TEST(KeyboardTest, modifierFlagsFollowTheLastEvent) {
	resetInputState();
	Keyboard* keyboard = Keyboard::getInstance();
	struct ModCase {
		int action;
		int mods;
		bool shift, control, alt, super;
	};
	const ModCase cases[] = {
	    {GLFW_PRESS, GLFW_MOD_SHIFT, true, false, false, false},
	    {GLFW_REPEAT, GLFW_MOD_CONTROL, false, true, false, false},
	    {GLFW_REPEAT, GLFW_MOD_ALT | GLFW_MOD_SUPER, false, false, true, true},
	    // Bits beyond the four (caps lock, num lock) change nothing.
	    {GLFW_REPEAT, GLFW_MOD_SHIFT | GLFW_MOD_CAPS_LOCK | GLFW_MOD_NUM_LOCK, true, false, false, false},
	    {GLFW_REPEAT, GLFW_MOD_SHIFT | GLFW_MOD_CONTROL | GLFW_MOD_ALT | GLFW_MOD_SUPER, true, true, true, true},
	    {GLFW_RELEASE, 0, false, false, false, false},
	};
	for(const ModCase& c : cases) {
		SCOPED_TRACE(::testing::Message() << "action " << c.action << " mods " << c.mods);
		sendKey(GLFW_KEY_LEFT_SHIFT, c.action, c.mods);
		EXPECT_EQ(keyboard->shift, c.shift);
		EXPECT_EQ(keyboard->control, c.control);
		EXPECT_EQ(keyboard->alt, c.alt);
		EXPECT_EQ(keyboard->super, c.super);
	}
	// The repeats in between left the sets as the press made them; the release then emptied the held set,
	// and the press stays just pressed until the step ends.
	EXPECT_TRUE(keyboard->pressedKeys.empty());
	EXPECT_EQ(keyboard->justPressedKeys.size(), 1u);
	EXPECT_EQ(keyboard->justReleasedKeys.size(), 1u);
}

} // namespace
