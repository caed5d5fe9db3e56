#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

struct Rgb {
	std::uint8_t r = 0, g = 0, b = 0;

	friend bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
	friend bool operator!=(Rgb a, Rgb b) { return !(a == b); }
};

std::ostream& operator<<(std::ostream& out, Rgb c);

// The largest difference of one channel between two colours.
int channelDistance(Rgb a, Rgb b);

// A picture of 8-bit red, green and blue, rows from the top, as a window shows it.
class RgbImage {
public:
	RgbImage() = default;
	RgbImage(int width, int height);

	int width() const { return w; }
	int height() const { return h; }
	bool empty() const { return w == 0 || h == 0; }

	Rgb at(int x, int y) const;
	void set(int x, int y, Rgb c);
	const std::vector<std::uint8_t>& bytes() const { return data; }

	// Writes an 8-bit RGB PNG; on failure returns false and says why in `error`.
	bool savePng(const std::string& path, std::string* error = nullptr) const;

private:
	int w = 0;
	int h = 0;
	std::vector<std::uint8_t> data;
};

// Pixels whose colours differ by more than `tolerance` in some channel; images
// of different sizes differ everywhere.
long countDifferingPixels(const RgbImage& a, const RgbImage& b, int tolerance = 0);

// Saves the picture as <name>.png in $TEST_ARTIFACTS_DIR, or in the working
// directory when that is unset, and prints the path to standard error so that
// it stands next to the failure; returns the path, or "" when it could not be
// written.
std::string saveArtifact(const RgbImage& image, const std::string& name);

} // namespace testsupport
