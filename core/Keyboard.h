#pragma once

// Process-wide keyboard state, filled by the window's key callback during event polling and read by the
// update that follows. The just-pressed and just-released sets are emptied after every executed step, so a
// change is seen by exactly one update. Made on first use, never deleted.

#include <map>

class Keyboard {
public:
	std::map<int, int> pressedKeys;      // GLFW key -> same key: held down
	std::map<int, int> justPressedKeys;  // went down since the last executed step
	std::map<int, int> justReleasedKeys; // went up since the last executed step
	bool shift = false;                  // modifier bits of the last key event
	bool control = false;
	bool alt = false;
	bool super = false;

	static Keyboard* getInstance();

	void keyDownListener(int key);
	void keyUpListener(int key);
	bool keyDown(int key) const; // held now; a key tapped since the last step is just pressed, not down
	bool keyJustDown(int key) const;
	bool keyJustUp(int key) const;
	// Empties the just-pressed and just-released sets; called by the loop after each executed step.
	void update();

private:
	Keyboard() = default;
};
