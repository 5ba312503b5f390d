#pragma once

// One UI length (pixels of the UI layer's space): a fixed number of pixels, a ratio of a reference size
// (the parent's inner size), or automatic (sized from the contents). A plain value; owns nothing.

#include "core/Node.h"

#include <cstdint>

class UIUnit : public Node {
public:
	enum Type : int32_t { PIXEL = 0, RATIO = 1, AUTO = 2 };

	// Values up to this bound are ratios, so 1 is the whole reference size and never one pixel.
	static constexpr float RATIO_LIMIT = 1.00001f;

	float pixelValue = 0.0f;    // pixels, when PIXEL
	float ratio = 1.0f;         // fraction of the reference size, when RATIO
	float resolvedValue = 0.0f; // pixels worked out for a RATIO (or an AUTO size) at the last resolution
	Type type = PIXEL;

	// PIXEL: the pixel value; RATIO and AUTO: the resolved value.
	float getValue() const;
	// v < 0: AUTO (nothing stored); 0 <= v <= RATIO_LIMIT: RATIO v; above: PIXEL v. Only the type and the
	// named field change; the resolved value waits for the next resolution.
	void setValue(float v);
};
