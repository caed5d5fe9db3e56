#include "ofApp.h"

#include <cmath>

namespace {
constexpr std::size_t trailCapacity = 1000;  // points: the last 200 frames of five nodes
}

void ofApp::setup() {
	ofBackground(0, 0, 40, 255);
	node2.setParent(node1, false);
	node3.setParent(node2, false);
	node3.setPosition(0, 0, 100);
	node4.setParent(node1, false);
	node4.setPosition(100, 0, 200);
	node5.setParent(node4, false);
	node5.setPosition(100, 200, 0);
	nodes[0] = &node1;
	nodes[1] = &node2;
	nodes[2] = &node3;
	nodes[3] = &node4;
	nodes[4] = &node5;
}

// Angles are per frame, in degrees.
void ofApp::update() {
	node1.setGlobalPosition(ofVec3f(0, 0, 0));
	node1.pan(1);

	// Two single-precision operations, not one fused multiply-add: this file is
	// compiled with -ffp-contract=off (see the top-level CMakeLists.txt).
	const float t = ofGetElapsedTimef();
	const float amplitude = 50;
	float x = sinf(t) * amplitude;
	x = x + amplitude;
	node2.setPosition(x, 0, 0);
	node2.tilt(1.7f);

	node3.roll(4);
	node4.pan(5);

	for (ofNode* node : nodes) {
		trail.addVertex(node->getGlobalPosition());
		if (trail.size() > trailCapacity) {
			std::vector<ofVec3f>& points = trail.getVertices();
			points.erase(points.begin());
		}
	}
}

void ofApp::draw() {
	camera.begin();  // the current viewport: the whole window
	ofEnableDepthTest();
	node1.draw();
	node2.draw();
	node3.draw();
	node4.draw();
	node5.draw();
	trail.draw();
	camera.end();
}

void ofApp::keyPressed(int) {}
void ofApp::keyReleased(int) {}
void ofApp::mouseMoved(int, int) {}
void ofApp::mouseDragged(int, int, int) {}
void ofApp::mousePressed(int, int, int) {}
void ofApp::mouseReleased(int, int, int) {}
void ofApp::windowResized(int, int) {}
void ofApp::dragEvent(ofDragInfo) {}
void ofApp::gotMessage(ofMessage) {}
