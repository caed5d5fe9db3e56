#pragma once

#include "math/ofColor.h"

// The drawing state that ofPushStyle saves and ofPopStyle restores.
class ofStyle {
public:
	ofColor color{255, 255, 255, 255};
	float lineWidth = 1.0f;  // pixels
	bool bFill = true;       // shapes filled, or drawn as their edges
};
