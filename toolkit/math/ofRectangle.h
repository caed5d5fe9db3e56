#pragma once

#include "math/ofVec3f.h"

// An axis-aligned rectangle; viewports are in framebuffer pixels measured from
// the window's top-left corner, y down.
class ofRectangle {
public:
	ofRectangle() = default;
	ofRectangle(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}

	float getWidth() const { return width; }
	float getHeight() const { return height; }
	ofVec3f getCenter() const { return ofVec3f(x + width * 0.5f, y + height * 0.5f, 0.0f); }
	bool isEmpty() const { return width == 0.0f && height == 0.0f; }

	bool operator==(const ofRectangle& other) const {
		return x == other.x && y == other.y && width == other.width && height == other.height;
	}
	bool operator!=(const ofRectangle& other) const { return !(*this == other); }

	float x = 0.0f;
	float y = 0.0f;
	float width = 0.0f;
	float height = 0.0f;
};
