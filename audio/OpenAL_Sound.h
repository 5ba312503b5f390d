#pragma once

// What the rest of the engine holds and plays: a source with play (once or looped), pause, stop and the
// playback position, and a gain scaled by its category's entry in the process-wide table. Releases (does
// not count) its source when destroyed, which deletes an auto-released source and, through it, its buffer.

#include "audio/NodeOpenAL.h"
#include "core/NodeChild.h"
#include "core/NodeResource.h"
#include "core/NodeUpdatable.h"

#include <cstdint>
#include <map>
#include <string>

class OpenAL_Source;

class OpenAL_Sound : public virtual NodeOpenAL,
                     public virtual NodeResource,
                     public virtual NodeUpdatable,
                     public virtual NodeChild {
public:
	// Category -> gain (0 to 1): "other", "music", "sfx" and "voice" at 1. A category first played while
	// missing is added with gain 0, so it stays silent.
	static std::map<std::string, float> categoryGains;

	float gain = 1.0f;         // the sound's own gain (0 to 1), scaled by its category's when it starts
	int32_t currentSample = 0; // playback position kept by the kinds (see each kind)
	std::string category;      // key into categoryGains
	OpenAL_Source* source;     // released, not counted, by the destructor

	OpenAL_Sound(OpenAL_Source* source, bool autoRelease, const std::string& category);
	~OpenAL_Sound() override;

	// The source's sample offset while playing or paused (by the recorded state), else -1.
	virtual int32_t getCurrentSample();
	// Starts from the beginning, or resumes a paused sound; loop repeats it until pause or stop.
	virtual void play(bool loop);
	virtual void pause();
	virtual void stop();

	// Polls the source's state (and moves a positional source to the node's world position).
	void update(Step* step) override;

protected:
	// The category's gain, adding the category with 0 when it is missing.
	float categoryGain();
};
