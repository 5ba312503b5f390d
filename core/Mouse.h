#pragma once

// Process-wide mouse state, filled by the window's callbacks during event polling. The position follows the
// cursor's motion and is held inside the window, in pixels from the bottom-left corner (y upward).
// Made on first use, never deleted.

#include <map>

class Mouse {
public:
	bool active = true;                     // position events are taken only while set (cleared on focus loss)
	std::map<int, int> pressedButtons;      // GLFW button -> same button: held down
	std::map<int, int> justPressedButtons;  // went down since the last executed step
	std::map<int, int> justReleasedButtons; // went up since the last executed step
	double rawX = 0;                        // x of the last position event taken, pixels
	double rawY = 0;                        // y of the last position event taken, pixels from the bottom
	double scrollDelta = 0;                 // vertical offset of the last scroll event in this step
	double x = 0;                           // position, 0 to the window width, pixels
	double y = 0;                           // position, 0 to the window height, pixels from the bottom

	static Mouse* getInstance();

	void mouseDownListener(int button);
	void mouseUpListener(int button);
	bool leftJustPressed() const;
	bool leftJustReleased() const;
	// Moves the position by the cursor's displacement since the last event, clamped to the window.
	void mousePositionListener(double x, double y);
	// Empties the just-pressed and just-released sets and the scroll delta; called after each executed step.
	void update();

private:
	Mouse() = default;
};
