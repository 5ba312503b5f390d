#include "core/Keyboard.h"

Keyboard* Keyboard::getInstance() {
	static Keyboard* instance = new Keyboard();
	return instance;
}

void Keyboard::keyDownListener(int key) {
	justPressedKeys[key] = key;
	pressedKeys[key] = key;
}

// A press stays in the just-pressed set when the key goes up again before the next step, so a quick tap
// is still seen as pressed by that step's update.
void Keyboard::keyUpListener(int key) {
	justReleasedKeys[key] = key;
	pressedKeys.erase(key);
}

bool Keyboard::keyDown(int key) const {
	return pressedKeys.count(key) != 0;
}

bool Keyboard::keyJustDown(int key) const {
	return justPressedKeys.count(key) != 0;
}

bool Keyboard::keyJustUp(int key) const {
	return justReleasedKeys.count(key) != 0;
}

void Keyboard::update() {
	justPressedKeys.clear();
	justReleasedKeys.clear();
}
