#include "ofApp.h"
#include "ofMain.h"

int main() {
	ofSetupOpenGL(1024, 768, OF_WINDOW);
	// Value-initialised: the storage is zero-filled before the members are
	// constructed, so `nodes` starts as five null pointers. The toolkit owns
	// the object from here on and deletes it at exit.
	ofRunApp(new ofApp());
	return 0;
}
