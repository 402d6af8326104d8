/*
 * Gives the desktop tests their pictures, colour comparisons, file contents and shell runs.
 * Colours travel as `Rgba` with channels from 0 to 255, whether unpacked from a canvas pixel or
 * read from a PNG. Both PNG readers end in `fromSurface`, which brings any loaded format to the
 * same four bytes a pixel. The functions that touch SDL surfaces start the SDL libraries first, so
 * a test can call them in any order.
 */
#include "tests/desktop/desktop_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/desktop/painter.h"
#include "host/desktop/sdl_libraries.h"

namespace desktop_test {

// Red sits in the top byte: 0xDC1E28FF becomes 220, 30, 40, 255.
Rgba rgba(std::uint32_t p) {
    return Rgba{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff),
                static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
}

int distance(Rgba a, Rgba b) {
    // Alpha is left out. (220, 30, 40) against (218, 31, 40) gives 2.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

bool near(Rgba a, Rgba b, int tolerance) {
    return distance(a, b) <= tolerance;
}

std::string describe(Rgba c) {
    std::ostringstream s;
    s << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return s.str();
}

eng::Bytes solidPng(int w, int h, Rgba c) {
    std::string error;
    desktop::startSdlLibraries(error);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr,
                 SDL_MapRGBA(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                             static_cast<Uint8>(c.b), static_cast<Uint8>(c.a)));
    // The PNG is written into fixed memory that cannot grow, so it gets the raw size plus 4096
    // bytes for headers and overhead: 4896 for 10 by 20 pixels.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(w * h * 4 + 4096));
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 keeps the stream open, because its position, read next, is the length of the PNG.
    IMG_SavePNG_RW(s, rw, 0);
    const auto size = static_cast<std::size_t>(SDL_RWtell(rw));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    buffer.resize(size);
    return buffer;
}

namespace {
// Takes over `loaded` and frees it. A failed load arrives as null and becomes an empty answer.
std::optional<Picture> fromSurface(SDL_Surface* loaded) {
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    Picture p;
    p.w = s->w;
    p.h = s->h;
    p.pixels.resize(static_cast<std::size_t>(p.w * p.h));
    for (int y = 0; y < p.h; ++y) {
        // Rows are stepped by `pitch`, which may be wider than `w * 4` through padding.
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < p.w; ++x) {
            const std::uint8_t* px = row + x * 4;
            p.pixels[static_cast<std::size_t>(y * p.w + x)] = Rgba{px[0], px[1], px[2], px[3]};
        }
    }
    SDL_FreeSurface(s);
    return p;
}
}  // namespace

Rgba Picture::atFraction(double fx, double fy) const {
    // The clamp keeps fraction 1.0 inside: with a width of 540 it gives 540, held to 539. The
    // picture must not be empty.
    const int x = std::clamp(static_cast<int>(fx * w), 0, w - 1);
    const int y = std::clamp(static_cast<int>(fy * h), 0, h - 1);
    return at(x, y);
}

std::optional<Picture> readPng(const std::string& file) {
    std::string error;
    desktop::startSdlLibraries(error);
    return fromSurface(IMG_Load(file.c_str()));
}

std::optional<Picture> readPng(const eng::Bytes& bytes) {
    std::string error;
    desktop::startSdlLibraries(error);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, even when loading fails.
    return fromSurface(IMG_Load_RW(rw, 1));
}

std::string systemFontFile() {
    return desktop::hostFontFile();
}

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    // A command ended by a signal has no exit status and answers -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace desktop_test
