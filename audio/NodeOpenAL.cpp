#include "audio/NodeOpenAL.h"

bool NodeOpenAL::inited = false;
ALCdevice* NodeOpenAL::device = nullptr;
ALCcontext* NodeOpenAL::context = nullptr;

NodeOpenAL::NodeOpenAL() {
	initOpenAL();
}

void NodeOpenAL::initOpenAL() {
	if(inited) {
		return;
	}
	// Results are not examined: without a device every later OpenAL call fails quietly inside OpenAL.
	device = alcOpenDevice(nullptr);
	const ALCint attributes[] = {ALC_FREQUENCY, 44100, 0};
	context = alcCreateContext(device, attributes);
	alcMakeContextCurrent(context);

	// The listener stays at the origin, looking down -z with +y up, for the whole run.
	alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
	alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
	const ALfloat orientation[] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f}; // at, then up
	alListenerfv(AL_ORIENTATION, orientation);
	inited = true;
}

void NodeOpenAL::closeOpenAL() {
	if(!inited) {
		return;
	}
	// The context is released before it is destroyed so that no current context points at freed memory.
	alcMakeContextCurrent(nullptr);
	alcDestroyContext(context);
	alcCloseDevice(device);
	context = nullptr;
	device = nullptr;
	inited = false;
}
