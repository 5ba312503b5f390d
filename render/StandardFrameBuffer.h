#pragma once

// The frame buffer the engine renders into off-screen: an RGBA colour texture (channel 0) and a depth
// render buffer (channel 1), made at the size of the current context's window. Owns its GL objects like
// any FrameBufferInterface.

#include "render/FrameBufferInterface.h"

class StandardFrameBuffer : public FrameBufferInterface {
public:
	explicit StandardFrameBuffer(bool autoRelease);
};
