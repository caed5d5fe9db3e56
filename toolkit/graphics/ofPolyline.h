#pragma once

#include <cstddef>
#include <vector>

#include "math/ofVec3f.h"

// An ordered list of points, drawn as one line strip (a loop when closed).
class ofPolyline {
public:
	void addVertex(const ofVec3f& p);
	void addVertex(float x, float y, float z) { addVertex(ofVec3f(x, y, z)); }
	std::size_t size() const { return points.size(); }
	void clear();

	// The point list itself, contiguous; the non-const form marks the polyline changed.
	std::vector<ofVec3f>& getVertices();
	const std::vector<ofVec3f>& getVertices() const { return points; }

	void setClosed(bool closed) { bClosed = closed; }
	void close() { bClosed = true; }
	bool isClosed() const { return bClosed; }
	// True once after any change, then false until the next.
	bool hasChanged();

	// Through the current renderer, in place, in the current colour and line width.
	void draw() const;

private:
	std::vector<ofVec3f> points;
	bool bClosed = false;
	bool bHasChanged = false;
};
