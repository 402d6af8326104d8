#include "host/desktop/desktop_main.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "app/app_entry.h"
#include "app/globals.h"
#include "engine/media/asset_source.h"
#include "engine/runtime/director.h"
#include "engine/sound/audio.h"
#include "host/desktop/mixer_sound.h"
#include "host/desktop/window.h"
#include "host/headless/driver.h"
#include "host/headless/script.h"
#include "host/headless/trace.h"

namespace desktop {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitScriptError = 2;
constexpr eng::Size2 kDefaultFrame{540, 720};

int failure(const std::string& what) {
    std::cerr << "velmora: " << what << '\n';
    return kExitFailure;
}

bool displayNamed() {
    // A video driver chosen by hand (offscreen, dummy, wayland) is the
    // user's call; otherwise X11 or Wayland needs its display.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (driver && *driver) || (x11 && *x11) || (wayland && *wayland);
}

int noDisplay(const std::string& why) {
    return failure("no display to open a window on (" + why +
                   "); run headless with 'velmora --headless --script FILE' or in a virtual "
                   "display with 'xvfb-run -a velmora ...'");
}

// SDL video for the window; ended when the run ends.
struct Video {
    bool ok = false;
    std::string error;
    Video() {
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (!ok) error = SDL_GetError();
    }
    ~Video() {
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

// Turns the window's events into the game's input and life cycle.
class Input {
  public:
    Input(Window& window, headless::Driver& driver) : window_(window), driver_(driver) {}

    // Reads every waiting event. With `play` false (a script is playing)
    // only closing the window counts.
    void poll(bool play) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (play) handle(e);
        }
    }

    bool quit = false;

  private:
    static constexpr int kMousePointer = 0;

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    press(kMousePointer, static_cast<float>(e.button.x),
                          static_cast<float>(e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID) {
                    drag(kMousePointer, static_cast<float>(e.motion.x),
                         static_cast<float>(e.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    release(kMousePointer, static_cast<float>(e.button.x),
                            static_cast<float>(e.button.y));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 0, wh = 0;
                SDL_GetWindowSize(window_.sdl(), &ww, &wh);
                const float x = e.tfinger.x * static_cast<float>(ww);
                const float y = e.tfinger.y * static_cast<float>(wh);
                if (e.type == SDL_FINGERDOWN) {
                    press(fingerPointer(e.tfinger.fingerId), x, y);
                } else if (e.type == SDL_FINGERMOTION) {
                    if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                        drag(it->second, x, y);
                    }
                } else if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                    release(it->second, x, y);
                    fingers_.erase(it);
                }
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                     e.key.keysym.sym == SDLK_AC_BACK)) {
                    driver_.backKey();
                }
                break;
            case SDL_WINDOWEVENT:
                windowEvent(e.window.event);
                break;
            default:
                break;
        }
    }

    // Pointer 0 is the mouse; fingers take the lowest free number above it.
    int fingerPointer(SDL_FingerID finger) {
        std::set<int> used;
        for (const auto& [id, p] : fingers_) used.insert(p);
        int p = 1;
        while (used.count(p)) ++p;
        fingers_[finger] = p;
        return p;
    }

    // Window pixels to the design point the driver takes. A finger that
    // leaves the picture still moves and lifts, at its edge.
    std::optional<eng::Vec2> toDesign(float x, float y, bool clampToFrame) const {
        std::optional<SDL_FPoint> f = window_.toFrame(x, y, clampToFrame);
        if (!f) return std::nullopt;
        const eng::RenderView* view = eng::Director::instance().getOpenGLView();
        if (!view) return std::nullopt;
        const eng::Vec2 v = view->pixelsToView(eng::Vec2{f->x, f->y});
        const float h = view->hasDesignResolution() ? view->getDesignResolutionSize().height
                                                    : view->getFrameSize().height;
        return eng::Vec2{v.x, h - v.y};
    }

    void press(int pointer, float x, float y) {
        if (down_.count(pointer) || swallowed_.count(pointer)) return;
        std::optional<SDL_FPoint> f = window_.toFrame(x, y);
        if (!f) return;  // on the black border
        if (window_.ads().press(*f)) {
            // An ad view took it: the whole touch is the ad's.
            swallowed_.insert(pointer);
            return;
        }
        if (auto d = toDesign(x, y, false)) {
            driver_.down(d->x, d->y, pointer);
            down_.insert(pointer);
        }
    }

    void drag(int pointer, float x, float y) {
        if (!down_.count(pointer)) return;
        if (auto d = toDesign(x, y, true)) driver_.move(d->x, d->y, pointer);
    }

    void release(int pointer, float x, float y) {
        swallowed_.erase(pointer);
        if (!down_.erase(pointer)) return;
        if (auto d = toDesign(x, y, true)) {
            driver_.up(d->x, d->y, pointer);
        } else {
            driver_.cancel(0, 0, pointer);
        }
    }

    void windowEvent(Uint8 event) {
        switch (event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                minimised_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimised_ = false;
                break;
            default:
                return;
        }
        const bool away = minimised_ || !focused_;
        if (away == background_) return;
        background_ = away;
        if (away) {
            driver_.background();
            eng::soundBackend().setMuted(true);
        } else {
            eng::soundBackend().setMuted(false);
            driver_.foreground();
        }
    }

    Window& window_;
    headless::Driver& driver_;
    std::map<SDL_FingerID, int> fingers_;
    std::set<int> down_;       // pointers the game saw go down
    std::set<int> swallowed_;  // pointers whose touch an ad took
    bool focused_ = true;
    bool minimised_ = false;
    bool background_ = false;
};

}  // namespace

int run(const cli::Options& options) {
    // The script is read whole first, as headless: a bad line runs nothing.
    std::optional<script::Script> commands;
    if (!options.script.empty()) {
        std::string error;
        bool readFailed = false;
        commands = script::load(options.script, error, readFailed);
        if (!commands) {
            if (readFailed) return failure(error);
            std::cerr << error << '\n';
            return kExitScriptError;
        }
    }
    if (options.assets.empty()) return failure("no asset folder: give --assets DIR");
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assets, ec)) {
        return failure("asset folder " + options.assets +
                       " does not exist (build the velmora_assets target or give --assets DIR)");
    }

    if (!displayNamed()) return noDisplay("DISPLAY is not set");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    Video video;
    if (!video.ok) return noDisplay(video.error);

    const eng::Size2 frame = options.frame.value_or(kDefaultFrame);
    Window window(frame, "Velmora");
    if (!window.ok()) return failure(window.error());

    std::ofstream traceFile;
    if (commands && !options.trace.empty()) {
        traceFile.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            return failure("cannot write trace " + options.trace + ": " + std::strerror(errno));
        }
    }
    std::ostream& traceOut = options.trace.empty() ? std::cout : traceFile;
    trace::Writer writer(traceOut);

    headless::Options o;
    o.framePixels = frame;
    o.seed = options.seed;
    o.shutdown = &velmora_app_shutdown;
    o.assets = std::make_unique<eng::FolderAssetSource>(options.assets);
    o.renderer = &window;
    o.sound = std::make_unique<MixerSoundBackend>();
    o.decorateBridge = [&window](eng::RegistryHostBridge& bridge) { window.ads().install(bridge); };

    resetGlobals();
    headless::Driver driver(&velmora_app_init, std::move(o));
    if (!driver.launched()) return failure("the game did not launch");
    window.setFrameSeconds(driver.frameInterval());

    Input input(window, driver);
    auto screenshot = [&](const std::string& file, std::string& why) {
        return window.screenshot(file, why);
    };

    if (commands) {
        window.afterFrame = [&] {
            input.poll(false);
            if (input.quit) window.close();
        };
        script::Hooks hooks;
        hooks.screenshot = screenshot;
        const script::Result result = script::run(*commands, driver, writer, hooks);
        window.afterFrame = nullptr;
        if (!result.ok) {
            writer.flush(driver);
            return failure(result.error);
        }
        if (window.closed()) {
            writer.flush(driver);
            return failure("the window was closed before the script ended");
        }
        if (!options.screenshot.empty()) {
            std::string why;
            if (!screenshot(options.screenshot, why)) {
                return failure("screenshot " + options.screenshot + ": " + why);
            }
        }
        velmora_app_shutdown();
        writer.flush(driver);
        if (!writer.ok()) return failure("cannot write the trace");
        return kExitOk;
    }

    // Played by hand: one game frame per shown frame, paced to the game's
    // frame interval.
    const double interval = driver.frameInterval();
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 step = static_cast<Uint64>(interval * static_cast<double>(freq));
    Uint64 next = SDL_GetPerformanceCounter();
    while (!input.quit) {
        input.poll(true);
        if (input.quit) break;
        driver.frames(1);
        driver.clearEvents();
        next += step;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) {
            SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
        } else if (now - next > freq / 4) {
            next = now;  // far behind (a stall): start counting again
        }
    }
    if (!options.screenshot.empty()) {
        std::string why;
        if (!screenshot(options.screenshot, why)) {
            return failure("screenshot " + options.screenshot + ": " + why);
        }
    }
    return kExitOk;
}

}  // namespace desktop
