// Drawing each of the game's screens with the desktop painter on SDL's
// software renderer, into a 540 x 720 picture in memory (the window's
// default size): 600 frames each, reported as milliseconds per frame.
//
// Built into its own benchmark program (velmora_bench_desktop), which the
// desktop host's build defines; elsewhere this file is empty.
#ifdef VELMORA_BENCH_DESKTOP

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "app/LevelScreenHC.h"
#include "app/LevelScreenSC.h"
#include "app/Loading_AD.h"
#include "app/MainScreen.h"
#include "app/SelectionScreen.h"
#include "app/app_entry.h"
#include "app/globals.h"
#include "engine/runtime/director.h"
#include "host/desktop/offscreen.h"
#include "host/headless/driver.h"

namespace {

constexpr eng::Size2 kFrame{540, 720};

// One frame of every screen, taken once its opening animations are over.
// The driver stays for the whole run: pictures are read through it.
struct Screens {
    std::unique_ptr<headless::Driver> driver;
    std::map<std::string, eng::DrawList> lists;

    Screens() {
        headless::Options o;
        o.framePixels = kFrame;
        o.seed = 1;
        o.shutdown = &velmora_app_shutdown;
        o.assets = std::make_unique<eng::FolderAssetSource>(VELMORA_BENCH_ASSETS);
        resetGlobals();
        driver = std::make_unique<headless::Driver>(&velmora_app_init, std::move(o));
        driver->wait(9);  // the loading screen with its bar full
        take();
        using Factory = eng::Scene* (*)();
        const Factory screens[] = {&MainScreen::createScene, &SelectionScreen::createScene,
                                   &LevelScreenHC::createScene, &LevelScreenSC::createScene,
                                   &Loading_AD::createScene};
        for (Factory f : screens) {
            eng::Director::instance().replaceScene(f());
            driver->wait(3);
            take();
        }
    }
    void take() { lists[driver->sceneName()] = driver->renderer().last; }
};

Screens& screens() {
    static Screens s;
    return s;
}

void drawScreen(benchmark::State& state, const char* name) {
    auto it = screens().lists.find(name);
    if (it == screens().lists.end()) {
        state.SkipWithError("the screen did not come up");
        return;
    }
    desktop::OffscreenCanvas canvas(kFrame);
    if (!canvas.ok()) {
        state.SkipWithError(canvas.error().c_str());
        return;
    }
    canvas.draw(it->second);  // pictures load once, as in the window
    for (auto _ : state) {
        canvas.draw(it->second);
        benchmark::DoNotOptimize(canvas.surface()->pixels);
    }
    state.counters["commands"] = static_cast<double>(it->second.commands.size());
}

#define VELMORA_SCREEN(NAME) \
    BENCHMARK_CAPTURE(drawScreen, NAME, #NAME)->Iterations(600)->Unit(benchmark::kMillisecond)

VELMORA_SCREEN(Loading_Screen);
VELMORA_SCREEN(MainScreen);
VELMORA_SCREEN(SelectionScreen);
VELMORA_SCREEN(LevelScreenHC);
VELMORA_SCREEN(LevelScreenSC);
VELMORA_SCREEN(Loading_AD);

}  // namespace

BENCHMARK_MAIN();

#endif  // VELMORA_BENCH_DESKTOP
