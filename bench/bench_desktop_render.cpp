// Drawing each of the game's screens, and each level's hidden-object scene
// and room at its busiest, with the desktop painter on SDL's software
// renderer into a picture in memory: at the window's default size (540 x
// 720, goal 4.2 ms a frame) and at 1080 x 1920 (goal a 60 Hz frame,
// 16.7 ms). `goal_ratio` is the time over the goal. The same frames drawn
// by the painter's plain reference path are listed as Reference/..., for
// the gain.
//
// Built into its own benchmark program (velmora_bench_desktop), which the
// desktop host's build defines; elsewhere this file is empty.
#ifdef VELMORA_BENCH_DESKTOP

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "host/desktop/offscreen.h"
#include "host/desktop/scene_tour.h"

namespace {

struct Size {
    eng::Size2 frame;
    double goalMs;
    const char* label;
};

void drawFrame(benchmark::State& state, const eng::DrawList* list, Size size, bool reference) {
    desktop::OffscreenCanvas canvas(size.frame);
    if (!canvas.ok()) {
        state.SkipWithError(canvas.error().c_str());
        return;
    }
    canvas.painter().setReferencePath(reference);
    // Two frames first: pictures load, and the scaled copies are made, as
    // in the window once a scene has shown for a moment.
    canvas.draw(*list);
    canvas.draw(*list);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        canvas.draw(*list);
        benchmark::DoNotOptimize(canvas.surface()->pixels);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double ms = seconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = ms;
    state.counters["goal_ratio"] = ms / size.goalMs;
    state.counters["commands"] = static_cast<double>(list->commands.size());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const Size sizes[] = {{{540, 720}, 4.2, "540x720"}, {{1080, 1920}, 16.7, "1080x1920"}};
    // The lists are laid out for the frame's shape; both sizes share it.
    static desktop::SceneTour tour = desktop::takeSceneTour({540, 720}, VELMORA_BENCH_ASSETS);
    for (const Size& size : sizes) {
        for (bool reference : {false, true}) {
            for (const desktop::TourFrame& f : tour.frames) {
                const std::string name =
                    std::string(reference ? "Reference/" : "") + size.label + "/" + f.name;
                benchmark::RegisterBenchmark(name.c_str(), &drawFrame, &f.list, size, reference)
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.2);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#endif  // VELMORA_BENCH_DESKTOP
