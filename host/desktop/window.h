// A desktop window showing the game: every frame the driver draws goes into
// a frame-sized picture (the game, then the ads over it), which is then
// fitted into the window, keeping its shape, with black borders.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "host/desktop/ads_host.h"
#include "host/desktop/gl_probe.h"
#include "host/desktop/painter.h"

namespace desktop {

class Window : public eng::Renderer {
  public:
    // Opens the window; check ok() and error(). A paced window shows a frame
    // per display refresh; an unpaced one as fast as frames are drawn.
    // `openGl`, when known, chooses the renderer without trying OpenGL
    // first; unknown, OpenGL is tried and left for SDL's software renderer
    // when it draws on the CPU.
    Window(eng::Size2 framePixels, const std::string& title, bool paced = true,
           OpenGl openGl = OpenGl::Unknown);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return painter_ != nullptr; }
    const std::string& error() const { return error_; }

    // Host time per drawn frame, for the ads.
    void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }
    AdsHost& ads() { return ads_; }
    // Called after each frame is shown (the script mode reads the window's
    // events there).
    std::function<void()> afterFrame;
    // Once set, frames are no longer shown.
    void close() { closed_ = true; }
    bool closed() const { return closed_; }
    // Fullscreen at the desktop's own resolution, or back to the window as
    // it was; the frame is fitted into either alike.
    void toggleFullscreen();
    bool fullscreen() const;

    void render(const eng::DrawList& list) override;
    // Shows the last frame again now.
    void present();
    // Shows the last frame again if the window needs it: after exposed(),
    // or always where presenting is what paces the frames (vsync). The game
    // draws no frame while it is paused in the background, and a frame that
    // repeats the last one is shown by this rule too.
    void refresh();
    // The window system may have lost what the window showed (uncovered,
    // resized, shown again): the next frame or refresh shows it again.
    void exposed() { stale_ = true; }
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // Frames that showed what the one before showed, and were not painted
    // again.
    std::uint64_t framesRepeated() const { return framesRepeated_; }
    // Times the frame picture was handed to the window.
    std::uint64_t framesPresented() const { return framesPresented_; }
    void reloadResources() override;
    // The graphics device was lost: every texture, the frame picture too,
    // is made again.
    void deviceReset();

    // The last frame as drawn, written as a PNG at the frame size.
    bool screenshot(const std::string& file, std::string& error);
    // A window point to a frame pixel; nothing outside the shown frame,
    // unless `clamp` brings it to the frame's edge.
    std::optional<SDL_FPoint> toFrame(float windowX, float windowY, bool clamp = false) const;
    SDL_Window* sdl() const { return window_; }
    // SDL's name for the renderer drawing the window ("software", "opengl").
    std::string rendererName() const;
    eng::Size2 framePixels() const { return frame_; }

  private:
    SDL_Rect viewport() const;
    bool makeTarget();

    eng::Size2 frame_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<Painter> painter_;
    AdsHost ads_;
    double frameSeconds_ = 1.0 / 60.0;
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t framesRepeated_ = 0;
    std::uint64_t framesPresented_ = 0;
    bool vsync_ = false;
    // What the window shows may differ from the frame picture.
    bool stale_ = true;
    // What the frame picture shows, to tell a frame that would paint it
    // the same.
    eng::DrawList shown_;
    std::vector<float> adsShown_;
    bool shownValid_ = false;
    bool closed_ = false;
    std::string error_;
};

}  // namespace desktop
