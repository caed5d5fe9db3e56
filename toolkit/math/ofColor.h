/*
 * Colour channels default to 255, so a default-made ofColor is opaque white; equality compares all
 * four channels exactly, which the renderer's state cache relies on.
 */
#pragma once

// An 8-bit RGBA colour.
class ofColor {
public:
	constexpr ofColor() = default;
	constexpr ofColor(unsigned char gray, unsigned char alpha = 255) : r(gray), g(gray), b(gray), a(alpha) {}
	constexpr ofColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255)
	    : r(r), g(g), b(b), a(a) {}

	bool operator==(const ofColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
	bool operator!=(const ofColor& o) const { return !(*this == o); }

	unsigned char r = 255;
	unsigned char g = 255;
	unsigned char b = 255;
	unsigned char a = 255;
};
