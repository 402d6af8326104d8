// The rooms at play: one frame of the bedroom and of the backyard at their
// busiest, and how fast house level 1 and the whole house play headless.
// The goals: a busy room frame well under 1 % of the 16.7 ms budget, and a
// headless play many times faster than real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "app/app_entry.h"
#include "app/globals.h"
#include "app/kit/Hint.h"
#include "engine/media/asset_source.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/runtime/director.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "host/cli/runner.h"
#include "host/headless/driver.h"
#include "rooms/house/BackyardCleaningViewPlay.h"
#include "rooms/house/BedRoomCleaningViewPlay.h"

namespace {

constexpr double kBudgetMicros = 1e6 / 60.0;

std::unique_ptr<headless::Driver> launch() {
    resetGlobals();
    headless::Options options;
    options.assets = std::make_unique<eng::FolderAssetSource>(VELMORA_BENCH_ASSETS);
    options.seed = 1;
    options.shutdown = &velmora_app_shutdown;
    return std::make_unique<headless::Driver>(&velmora_app_init, std::move(options));
}

// Opens a room the way the hand-over does and answers it, running.
template <class Room>
Room* openRoom(headless::Driver& d, int level) {
    d.frames(2);
    whichLevelSelected = level;
    eng::Director::instance().replaceScene(Room::createScene());
    d.frames(1);
    return dynamic_cast<Room*>(d.scene()->getChildren().front());
}

// Times whole frames (input, actions, timers, draw list) of what runs now.
void timeFrames(benchmark::State& state, headless::Driver& d) {
    d.frames(2);
    double micros = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        d.frames(1);
        micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                      .count();
    }
    const double n = double(state.iterations());
    state.counters["us_per_frame"] = micros / n;
    state.counters["budget_pct"] = micros / n / kBudgetMicros * 100.0;
    state.counters["draw_commands"] =
        double(eng::Director::instance().lastDrawList().commands.size());
}

void showEveryArrow(Hint* hint) {
    for (int i = 1; i <= Hint::kArrowCount; ++i)
        hint->ShowMultiArrowHint(i, {float(40 * i), 500.f});
    hint->OneWayHint(0, {100, 100}, {600, 600});
}

void BM_BedroomBusiestFrame(benchmark::State& state) {
    auto d = launch();
    auto* room = openRoom<BedRoomCleaningViewPlay>(*d, 1);
    // Everything that can move at once: the popup grown over the room, the
    // trash on its way to the bin, the bin sliding, an arrow over every
    // target.
    room->ballPopup->setScale(1.f);
    for (eng::Sprite* item : room->trash) {
        item->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::MoveBy::create(1.f, {40, 40}), eng::MoveBy::create(1.f, {-40, -40})})));
    }
    showEveryArrow(room->hintLayer());
    timeFrames(state, *d);
}
BENCHMARK(BM_BedroomBusiestFrame)->Unit(benchmark::kMicrosecond);

void BM_BackyardBusiestFrame(benchmark::State& state) {
    auto d = launch();
    auto* room = openRoom<BackyardCleaningViewPlay>(*d, 5);
    // The three popups open over the yard at once, the shower and the mud
    // running, an arrow over every target.
    for (eng::Node* popup : {room->benchPopup, room->fountainPopup, room->potteryPopup}) {
        popup->setScale(1.f);
    }
    room->shower->resetSystem();
    room->mud->resetSystem();
    showEveryArrow(room->hintLayer());
    timeFrames(state, *d);
}
BENCHMARK(BM_BackyardBusiestFrame)->Unit(benchmark::kMicrosecond);

// Game seconds played per wall second by a whole script.
void scriptPlaySpeed(benchmark::State& state, const char* script) {
    double wall = 0;
    double game = 0;
    for (auto _ : state) {
        cli::Options options;
        options.headless = true;
        options.script = std::string(VELMORA_BENCH_SCRIPTS "/") + script;
        options.assets = VELMORA_BENCH_ASSETS;
        options.seed = 1;
        std::ostringstream trace;
        std::ostringstream err;
        const auto t0 = std::chrono::steady_clock::now();
        const int status = cli::runHeadless(options, trace, err);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (status != cli::kExitOk) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        // The last record before the music's end carries the game time.
        const std::string text = trace.str();
        const auto at = text.rfind("{\"t\":");
        game += std::stod(text.substr(at + 5));
    }
    state.counters["game_s_per_wall_s"] = game / wall;
    state.counters["game_seconds"] = game / double(state.iterations());
}
BENCHMARK_CAPTURE(scriptPlaySpeed, house_1, "house-1.vms")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(scriptPlaySpeed, house_all, "house-all.vms")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
