#pragma once

// Everything an application of the toolkit uses.
#include "3d/ofCamera.h"
#include "3d/ofEasyCam.h"
#include "3d/ofNode.h"
#include "app/ofAppRunner.h"
#include "app/ofBaseApp.h"
#include "events/ofEvents.h"
#include "events/ofInputState.h"
#include "gl/ofGraphics.h"
#include "graphics/ofPolyline.h"
#include "math/ofColor.h"
#include "math/ofMatrix4x4.h"
#include "math/ofQuaternion.h"
#include "math/ofRectangle.h"
#include "math/ofVec3f.h"
#include "utils/ofLog.h"
#include "utils/ofUtils.h"
