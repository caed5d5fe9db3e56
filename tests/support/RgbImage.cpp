/*
 * Holds an RGB picture as packed bytes, three per pixel in rows from the top, pixel (x, y) at
 * offset (y * w + x) * 3. Pictures are compared by the largest single-channel difference per
 * pixel, and written as 8-bit RGB PNG files through libpng. saveArtifact builds the file path and
 * reports the outcome on standard error.
 */
#include "RgbImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include <png.h>

namespace testsupport {

std::ostream& operator<<(std::ostream& out, Rgb c) {
	return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

// (10,20,30) against (12,15,30) gives max(2,5,0) = 5.
int channelDistance(Rgb a, Rgb b) {
	int dr = std::abs(int(a.r) - int(b.r));
	int dg = std::abs(int(a.g) - int(b.g));
	int db = std::abs(int(a.b) - int(b.b));
	return std::max(dr, std::max(dg, db));
}

RgbImage::RgbImage(int width, int height)
    : w(width), h(height), data(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {}

Rgb RgbImage::at(int x, int y) const {
	// Expects 0 <= x < w and 0 <= y < h; with w 4, (1,2) reads bytes 27 to 29.
	const std::uint8_t* p = &data[(static_cast<std::size_t>(y) * w + x) * 3];
	return Rgb{p[0], p[1], p[2]};
}

void RgbImage::set(int x, int y, Rgb c) {
	std::uint8_t* p = &data[(static_cast<std::size_t>(y) * w + x) * 3];
	p[0] = c.r;
	p[1] = c.g;
	p[2] = c.b;
}

namespace {

struct PngWriter {
	png_structp png = nullptr;
	png_infop info = nullptr;
	// Frees the libpng state on each return, including the one after setjmp.
	~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// `file` is declared before `writer`, so the writer is destroyed first.
struct FileCloser {
	void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

bool RgbImage::savePng(const std::string& path, std::string* error) const {
	auto fail = [error](const std::string& why) {
		if (error) *error = why;
		return false;
	};
	if (empty()) return fail("the image is empty");
	std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
	if (!file) return fail(path + ": " + std::strerror(errno));

	PngWriter writer;
	writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	if (!writer.png) return fail("libpng could not start");
	writer.info = png_create_info_struct(writer.png);
	if (!writer.info) return fail("libpng could not start");
	// libpng reports its errors by jumping back here; nothing with a destructor
	// is created between this point and the jump.
	if (setjmp(png_jmpbuf(writer.png))) return fail("libpng failed to write " + path);

	png_init_io(writer.png, file.get());
	png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
	             PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(writer.png, writer.info);
	for (int y = 0; y < h; ++y) {
		// Rows go straight from `data`, whose layout already matches an 8-bit RGB row.
		png_write_row(writer.png, &data[static_cast<std::size_t>(y) * w * 3]);
	}
	png_write_end(writer.png, nullptr);
	// fflush surfaces write errors; the fclose result is not checked.
	if (std::fflush(file.get()) != 0) return fail(path + ": " + std::strerror(errno));
	return true;
}

long countDifferingPixels(const RgbImage& a, const RgbImage& b, int tolerance) {
	if (a.width() != b.width() || a.height() != b.height()) {
		// Mismatched sizes count the larger area: 4x3 against 2x2 gives 12.
		return std::max(long(a.width()) * a.height(), long(b.width()) * b.height());
	}
	long count = 0;
	for (int y = 0; y < a.height(); ++y) {
		for (int x = 0; x < a.width(); ++x) {
			// Strictly greater, so tolerance 0 counts any difference.
			if (channelDistance(a.at(x, y), b.at(x, y)) > tolerance) ++count;
		}
	}
	return count;
}

std::string saveArtifact(const RgbImage& image, const std::string& name) {
	const char* dir = std::getenv("TEST_ARTIFACTS_DIR");
	// An empty TEST_ARTIFACTS_DIR counts as unset.
	std::string path = (dir && *dir) ? std::string(dir) + "/" + name + ".png" : name + ".png";
	std::string error;
	if (!image.savePng(path, &error)) {
		std::cerr << "could not save the picture: " << error << "\n";
		return "";
	}
	std::error_code ignored;
	// The error_code overload keeps a failed lookup from throwing.
	std::cerr << "picture saved: " << std::filesystem::absolute(path, ignored).string() << "\n";
	return path;
}

} // namespace testsupport
