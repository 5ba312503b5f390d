#pragma once

// Keyboard and Mouse are process-wide singletons that outlive every test; this puts both back to their
// first-use state so that one test's keys, buttons and cursor position never leak into the next.

void resetInputState();

// The test screen is shared by the test programs that run side by side, and each new window takes the focus
// from the others at moments nobody controls. Losing the focus lets go of every key and button held, which
// would cut short the presses tests hold through the listeners, so the engine fixtures take the window's
// focus callback away; the tests of focus handling put it back.
void ignoreFocusChanges();
