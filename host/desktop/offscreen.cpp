#include "host/desktop/offscreen.h"

#include <SDL_image.h>

#include <cmath>

#include "host/desktop/sdl_libraries.h"

namespace desktop {

OffscreenCanvas::OffscreenCanvas(eng::Size2 framePixels) {
    const int w = static_cast<int>(std::lround(framePixels.width));
    const int h = static_cast<int>(std::lround(framePixels.height));
    if (w <= 0 || h <= 0) {
        error_ = "the frame has no pixels";
        return;
    }
    if (!startSdlLibraries(error_)) return;
    // A software renderer on a plain surface needs no video driver at all,
    // so this works with no display and beside a window alike.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("cannot make a picture in memory: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("cannot start the software renderer: ") + SDL_GetError();
        return;
    }
    painter_ = std::make_unique<Painter>(renderer_,
                                         eng::Size2{static_cast<float>(w), static_cast<float>(h)});
}

OffscreenCanvas::~OffscreenCanvas() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenCanvas::draw(const eng::DrawList& list) {
    if (!painter_) return;
    painter_->draw(list);
    SDL_RenderPresent(renderer_);
}

std::uint32_t OffscreenCanvas::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    SDL_RenderFlush(renderer_);
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    std::uint32_t value = 0;
    SDL_memcpy(&value, row + x * 4, 4);
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return (std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) | a;
}

bool OffscreenCanvas::savePng(const std::string& file, std::string& error) const {
    if (!surface_) {
        error = error_;
        return false;
    }
    SDL_RenderFlush(renderer_);
    return desktop::savePng(surface_, file, error);
}

bool savePng(SDL_Surface* surface, const std::string& file, std::string& error) {
    if (IMG_SavePNG(surface, file.c_str()) != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool writeScreenshot(const eng::DrawList& list, eng::Size2 framePixels, const std::string& file,
                     std::string& error) {
    OffscreenCanvas canvas(framePixels);
    if (!canvas.ok()) {
        error = "cannot take a screenshot: " + canvas.error();
        return false;
    }
    canvas.draw(list);
    return canvas.savePng(file, error);
}

}  // namespace desktop
