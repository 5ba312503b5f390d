// Sound files of any content decoded into OpenAL buffers (OpenAL Soft's null device): a file libsndfile
// cannot read gives a buffer without samples; one it reads gives samples that fill the buffer (whole frames
// in stereo, which files of more channels are mixed down to), and the OpenAL buffer is given back when the
// object goes.

#include "FuzzSupport.h"

#include "audio/OpenAL_Buffer.h"

#include <AL/al.h>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	setenv("ALSOFT_DRIVERS", "null", 1);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	const std::string path = fuzz::writeInput(data, size, "sound");
	ALuint id = 0;
	{
		OpenAL_Buffer buffer(path.c_str(), false);
		id = buffer.bufferId;
		if(id == 0 || !alIsBuffer(id)) {
			fuzz::fail("no OpenAL buffer");
		}
		if(buffer.numSamples < 0 || static_cast<size_t>(buffer.numSamples) != buffer.samples.size()) {
			fuzz::fail("sample count disagrees with the samples held");
		}
		if(buffer.numSamples > 0 && buffer.sampleRate <= 0) {
			fuzz::fail("samples without a sample rate");
		}
		if(buffer.format == AL_FORMAT_STEREO16 && buffer.numSamples % 2 != 0) {
			fuzz::fail("a stereo buffer ends mid-frame");
		}
	}
	if(alIsBuffer(id)) {
		fuzz::fail("OpenAL buffer outlived its object");
	}
	return 0;
}
