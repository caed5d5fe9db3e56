/*
 * Tracks a point list and a changed flag: every mutating call, including the non-const
 * getVertices, sets it, and hasChanged reads and clears it.
 */
#include "graphics/ofPolyline.h"

#include "gl/ofGraphics.h"

void ofPolyline::addVertex(const ofVec3f& p) {
	points.push_back(p);
	bHasChanged = true;
}

void ofPolyline::clear() {
	points.clear();
	bHasChanged = true;
}

std::vector<ofVec3f>& ofPolyline::getVertices() {
	bHasChanged = true;
	return points;
}

bool ofPolyline::hasChanged() {
	bool changed = bHasChanged;
	bHasChanged = false;
	return changed;
}

void ofPolyline::draw() const { ofGetGLRenderer().drawLineStrip(points.data(), points.size(), bClosed); }
