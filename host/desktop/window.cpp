#include "host/desktop/window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/desktop/offscreen.h"
#include "host/desktop/sdl_libraries.h"

namespace desktop {

namespace {

bool sameVertex(const eng::DrawVertex& a, const eng::DrawVertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.r == b.r && a.g == b.g &&
           a.b == b.b && a.a == b.a;
}

bool sameCommand(const eng::DrawCommand& a, const eng::DrawCommand& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case eng::DrawCommand::Kind::Triangles:
            return a.texture == b.texture && a.additive == b.additive &&
                   a.text.font == b.text.font && a.text.size == b.text.size &&
                   a.text.text == b.text.text &&
                   std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(),
                              b.vertices.end(), sameVertex);
        case eng::DrawCommand::Kind::Line:
            return a.from == b.from && a.to == b.to && a.radius == b.radius && a.color == b.color;
        case eng::DrawCommand::Kind::Fade:
            return a.fade == b.fade;
    }
    return false;
}

bool sameList(const eng::DrawList& a, const eng::DrawList& b) {
    return a.designSize == b.designSize &&
           std::equal(a.commands.begin(), a.commands.end(), b.commands.begin(), b.commands.end(),
                      sameCommand);
}

// Whether the renderer is OpenGL whose driver draws on the CPU.
bool drawsOnASoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name.rfind("opengl", 0) != 0) return false;
    return softwareRasteriser(currentGlRenderer());
}

// SDL's software renderer hands its frames to the window through an OpenGL
// texture when it can; on a software rasteriser that is the dearest part of
// every frame, and X11 takes them directly. One the user set stays.
void framesStraightToX11() {
    const char* video = SDL_GetCurrentVideoDriver();
    if (!video || std::string(video) != "x11") return;
    if (SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) return;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SDL_Renderer* softwareRenderer(SDL_Window* window) {
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

Window::Window(eng::Size2 framePixels, const std::string& title, bool paced, OpenGl openGl)
    : frame_(framePixels), ads_(framePixels) {
    if (!startSdlLibraries(error_)) return;
    const int w = static_cast<int>(std::lround(frame_.width));
    const int h = static_cast<int>(std::lround(frame_.height));
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // OpenGL on a software rasteriser (no GPU, as under a virtual display)
    // costs more CPU for the same picture than SDL's own software renderer;
    // one the user named stays.
    const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (openGl == OpenGl::Cpu) framesStraightToX11();
    if (openGl == OpenGl::Cpu && !named) renderer_ = softwareRenderer(window_);
    if (!renderer_ && paced) {
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    // Not asked before the window opened: found out from the renderer made.
    if (renderer_ && !named && openGl == OpenGl::Unknown && drawsOnASoftwareGl(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        framesStraightToX11();
        renderer_ = softwareRenderer(window_);
    }
    if (!renderer_) {
        error_ = std::string("cannot draw in the window: ") + SDL_GetError();
        return;
    }
    // SDL's software renderer says it waits for vsync, and does not.
    SDL_RendererInfo info{};
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 &&
             (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
             (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    if (!makeTarget()) return;
    painter_ = std::make_unique<Painter>(renderer_, frame_);
}

Window::~Window() {
    painter_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::makeTarget() {
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                static_cast<int>(std::lround(frame_.width)),
                                static_cast<int>(std::lround(frame_.height)));
    if (!target_) {
        error_ = std::string("cannot make the frame picture: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    return true;
}

std::string Window::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

SDL_Rect Window::viewport() const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (ow <= 0 || oh <= 0) return SDL_Rect{0, 0, 0, 0};
    const double k =
        std::min(ow / static_cast<double>(frame_.width), oh / static_cast<double>(frame_.height));
    const int w = std::max(1, static_cast<int>(std::lround(frame_.width * k)));
    const int h = std::max(1, static_cast<int>(std::lround(frame_.height * k)));
    return SDL_Rect{(ow - w) / 2, (oh - h) / 2, w, h};
}

std::optional<SDL_FPoint> Window::toFrame(float x, float y, bool clamp) const {
    if (!renderer_) return std::nullopt;
    // Mouse positions are in window points; the renderer may have more pixels.
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (ww > 0 && wh > 0) {
        x *= static_cast<float>(ow) / static_cast<float>(ww);
        y *= static_cast<float>(oh) / static_cast<float>(wh);
    }
    const SDL_Rect v = viewport();
    if (v.w <= 0 || v.h <= 0) return std::nullopt;
    const float fx = (x - static_cast<float>(v.x)) * frame_.width / static_cast<float>(v.w);
    const float fy = (y - static_cast<float>(v.y)) * frame_.height / static_cast<float>(v.h);
    const bool inside = fx >= 0 && fy >= 0 && fx < frame_.width && fy < frame_.height;
    if (inside) return SDL_FPoint{fx, fy};
    if (!clamp) return std::nullopt;
    return SDL_FPoint{std::clamp(fx, 0.f, frame_.width - 1),
                      std::clamp(fy, 0.f, frame_.height - 1)};
}

void Window::render(const eng::DrawList& list) {
    ads_.advance(frameSeconds_);
    if (!painter_ || closed_) return;
    // A still screen (the title waiting for a tap) is painted once; its
    // frames after that leave the picture as it is.
    std::vector<float> ads = ads_.drawnState();
    if (shownValid_ && ads == adsShown_ && sameList(list, shown_)) {
        ++framesRepeated_;
    } else {
        SDL_SetRenderTarget(renderer_, target_);
        painter_->draw(list);
        ads_.draw(*painter_);
        SDL_SetRenderTarget(renderer_, nullptr);
        shown_ = list;
        adsShown_ = std::move(ads);
        shownValid_ = true;
        stale_ = true;
    }
    ++framesDrawn_;
    refresh();
    if (afterFrame) afterFrame();
}

void Window::refresh() {
    // A vsync'd renderer's present is what paces the frames (a script's
    // among them), and its GPU does the work; without vsync, showing the
    // window what it already shows is only the CPU's copying.
    if (stale_ || vsync_) present();
}

void Window::present() {
    if (!painter_ || closed_) return;
    stale_ = false;
    ++framesPresented_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect v = viewport();
    SDL_RenderCopy(renderer_, target_, nullptr, &v);
    SDL_RenderPresent(renderer_);
}

void Window::toggleFullscreen() {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    present();
}

bool Window::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::reloadResources() {
    shownValid_ = false;
    if (painter_) painter_->dropResources();
}

void Window::deviceReset() {
    shownValid_ = false;
    if (!painter_) return;
    painter_->dropResources();
    if (!makeTarget()) painter_.reset();  // nothing left to draw with
}

bool Window::screenshot(const std::string& file, std::string& error) {
    if (!painter_) {
        error = error_;
        return false;
    }
    const int w = static_cast<int>(std::lround(frame_.width));
    const int h = static_cast<int>(std::lround(frame_.height));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = std::string("cannot make a picture in memory: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderTarget(renderer_, target_);
    const int read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    SDL_SetRenderTarget(renderer_, nullptr);
    bool ok = false;
    if (read != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
    } else {
        ok = savePng(s, file, error);
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace desktop
