// Pictures of frames without a display: SDL's software renderer drawing
// into a surface in memory, with the same painter as the window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "host/desktop/painter.h"

namespace desktop {

// A frame-sized picture in memory that frames are drawn into. Textures and
// fonts stay cached from frame to frame.
class OffscreenCanvas {
  public:
    explicit OffscreenCanvas(eng::Size2 framePixels);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    // False, with the reason in error(), when SDL could not make it.
    bool ok() const { return painter_ != nullptr; }
    const std::string& error() const { return error_; }

    void draw(const eng::DrawList& list);
    Painter& painter() { return *painter_; }
    // The picture as SDL drew it so far.
    SDL_Surface* surface() const { return surface_; }
    // Red, green, blue and alpha of one pixel, 0xRRGGBBAA; 0 outside.
    std::uint32_t pixel(int x, int y) const;
    bool savePng(const std::string& file, std::string& error) const;

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    std::string error_;
};

// Draws the list at the frame size and writes it as a PNG file. False with
// a one-line message when it cannot.
bool writeScreenshot(const eng::DrawList& list, eng::Size2 framePixels, const std::string& file,
                     std::string& error);

// Writes a surface as a PNG file; false with a one-line message on failure.
bool savePng(SDL_Surface* surface, const std::string& file, std::string& error);
// Writes the bytes as the whole file; false with the reason ("cannot write
// FILE: No space left on device") when any part of it fails.
bool writeFile(const std::string& file, const std::vector<unsigned char>& bytes,
               std::string& error);

}  // namespace desktop
