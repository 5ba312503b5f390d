#pragma once

// Reads one property of an OpenAL source or buffer back for a test. A value OpenAL did not write stays at
// the sentinel, which no property takes, so a failed query never passes for a real value.

#include <AL/al.h>

inline ALint sourceInt(ALuint id, ALenum property) {
	ALint value = -12345;
	alGetSourcei(id, property, &value);
	return value;
}

inline ALfloat sourceFloat(ALuint id, ALenum property) {
	ALfloat value = -12345;
	alGetSourcef(id, property, &value);
	return value;
}

inline ALint bufferInt(ALuint id, ALenum property) {
	ALint value = -1;
	alGetBufferi(id, property, &value);
	return value;
}
