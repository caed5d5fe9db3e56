#pragma once

#include "ofMain.h"

// Five linked nodes that turn and slide every frame, the trail of their
// positions over the last 200 frames, and the mouse-driven camera they are
// seen through.
class ofApp : public ofBaseApp {
public:
	// Empty: destroying the members in reverse order is the whole teardown.
	virtual ~ofApp() {}

	void setup() override;
	void update() override;
	void draw() override;

	void keyPressed(int key) override;
	void keyReleased(int key) override;
	void mouseMoved(int x, int y) override;
	void mouseDragged(int x, int y, int button) override;
	void mousePressed(int x, int y, int button) override;
	void mouseReleased(int x, int y, int button) override;
	void windowResized(int w, int h) override;
	void dragEvent(ofDragInfo dragInfo) override;
	void gotMessage(ofMessage msg) override;

	// Every node is declared after its parent, so the children go first at exit.
	ofNode node1;  // root
	ofNode node2;  // child of node1
	ofNode node3;  // child of node2
	ofNode node4;  // child of node1
	ofNode node5;  // child of node4
	ofEasyCam camera;
	ofPolyline trail;     // global positions of the last 200 frames, oldest first
	ofNode* nodes[5];     // node1 to node5 once setup has run; owns nothing
};
