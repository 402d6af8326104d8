#include "host/desktop/desktop_main.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/app_entry.h"
#include "app/globals.h"
#include "host/cli/runner.h"
#include "host/desktop/gl_probe.h"
#include "host/desktop/mixer_sound.h"
#include "host/desktop/window.h"
#include "host/desktop/window_input.h"
#include "host/headless/trace.h"

namespace desktop {

namespace {

using cli::kExitFailure;
using cli::kExitOk;

int failure(const std::string& what) {
    return cli::fail(std::cerr, what);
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

}  // namespace

int run(const cli::Options& options) {
    // The script is read whole first, as headless: a bad line runs nothing.
    std::optional<script::Script> commands;
    if (!options.script.empty()) {
        int status = kExitOk;
        commands = cli::readScript(options.script, std::cerr, status);
        if (!commands) return status;
    }
    if (const std::string why = cli::startProblem(options); !why.empty()) return failure(why);

    if (!displayNamed()) return noDisplay("DISPLAY is not set");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Asked before this process's video starts, the only time it can be; a
    // renderer the user named needs no asking.
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const OpenGl openGl =
        !named || std::string(named) == "software" ? probeOpenGl() : OpenGl::Unknown;
    Video video;
    if (!video.ok) return noDisplay(video.error);

    const eng::Size2 frame = options.frame.value_or(cli::kWindowFrame);
    // A script already steps the simulated clock; unpaced, it runs as fast
    // as the frames draw.
    Window window(frame, "Velmora", !options.fast, openGl);
    if (!window.ok()) return failure(window.error());

    std::ofstream traceFile;
    if (commands && !cli::openTrace(options.trace, traceFile, std::cerr)) return kExitFailure;
    trace::Writer writer(cli::tracesToOutput(options.trace) ? std::cout : traceFile);

    headless::Options o = cli::launchOptions(options, frame, std::cerr);
    o.renderer = &window;
    o.sound = std::make_unique<MixerSoundBackend>();
    // A script's banner is the one its `answer bannerHeight` names, as
    // headless, so that its taps land on the scene the game laid out; by
    // hand --banner sets it. Only with neither does the ads host play a
    // phone's banner, known after its load.
    headless::Driver* running = nullptr;
    if (options.banner) o.answers["bannerHeight"] = std::to_string(*options.banner);
    if (commands || options.banner) {
        const std::string atLaunch = o.answers["bannerHeight"];
        window.ads().answerBannerHeightWith([&running, atLaunch] {
            return running ? running->answerTo("bannerHeight") : atLaunch;
        });
    }
    o.decorateBridge = [&window](eng::RegistryHostBridge& bridge) { window.ads().install(bridge); };

    resetGlobals();
    headless::Driver driver(&velmora_app_init, std::move(o));
    running = &driver;
    if (!driver.launched()) return failure("the game did not launch");
    window.setFrameSeconds(driver.frameInterval());

    WindowInput input(window, driver);
    script::Hooks hooks;
    hooks.screenshot = [&window](const std::string& file, std::string& why) {
        return window.screenshot(file, why);
    };

    if (commands) {
        window.afterFrame = [&] {
            input.poll(false);
            if (input.quit) window.close();
        };
        script::Result result = script::run(*commands, driver, writer, hooks);
        window.afterFrame = nullptr;
        if (result.ok && window.closed()) {
            result = {false, "the window was closed before the script ended"};
        }
        return cli::finishScript(result, options, driver, writer, hooks, std::cerr);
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
        const std::uint64_t drawn = window.framesDrawn();
        driver.frames(1);
        driver.clearEvents();
        if (window.framesDrawn() == drawn) window.refresh();
        next += step;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) {
            SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
        } else if (now - next > freq / 4) {
            next = now;  // far behind (a stall): start counting again
        }
    }
    return cli::lastScreenshot(options.screenshot, hooks, std::cerr);
}

}  // namespace desktop
