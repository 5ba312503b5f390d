#pragma once

// Keyboard and Mouse are process-wide singletons that outlive every test; this puts both back to their
// first-use state so that one test's keys, buttons and cursor position never leak into the next.

void resetInputState();
