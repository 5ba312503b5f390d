#pragma once

// Common root of the audio classes. The first audio object made opens the process's one audio device,
// its one 44100 Hz context and the fixed listener; engine shut-down closes them. Owns the device and
// context through the statics below. Node is a virtual base, as for the mixins, so an audio object holds one
// Node and converts to Node* without naming a path.

#include "core/Node.h"

#include <AL/al.h>
#include <AL/alc.h>

class NodeOpenAL : public virtual Node {
public:
	static bool inited;          // the device and context are open
	static ALCdevice* device;    // the default output device; closed by closeOpenAL at shut-down
	static ALCcontext* context;  // the one context, current for the whole run; destroyed by closeOpenAL

	// Every audio object opens the audio system before anything else of its own construction.
	NodeOpenAL();

	// Opens the default device, one context and the listener, once per process.
	static void initOpenAL();
	// Shut-down: destroys the context and closes the device, only when they were opened.
	static void closeOpenAL();
};
