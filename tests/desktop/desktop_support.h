// Helpers of the desktop host's tests: pictures made in memory, pictures
// read back from PNG files, and colour comparisons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/asset_source.h"

namespace desktop_test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};

// 0xRRGGBBAA, as OffscreenCanvas::pixel answers.
Rgba rgba(std::uint32_t packed);
// Largest difference of the red, green and blue channels.
int distance(Rgba a, Rgba b);
bool near(Rgba a, Rgba b, int tolerance);
std::string describe(Rgba c);

// A PNG of one colour, `w` by `h` pixels.
eng::Bytes solidPng(int w, int h, Rgba colour);

// A PNG file read back into rows of pixels.
struct Picture {
    int w = 0, h = 0;
    std::vector<Rgba> pixels;
    Rgba at(int x, int y) const { return pixels[static_cast<std::size_t>(y * w + x)]; }
    // The picture's colour at a point given as fractions of its size.
    Rgba atFraction(double fx, double fy) const;
};
std::optional<Picture> readPng(const std::string& file);
std::optional<Picture> readPng(const eng::Bytes& bytes);

// A font from the machine (empty when there is none).
std::string systemFontFile();

// Single-quoted for the shell.
std::string quoted(const std::string& s);
// A whole file's bytes (empty when it cannot be read).
std::string readFile(const std::string& file);
// Runs a command line through the shell; answers its exit status.
int shell(const std::string& command);

}  // namespace desktop_test
