// The rooms at play: one frame of the bedroom, the backyard and the
// classroom at their busiest, the frames that carry the working moves (the
// bedroom's mop over a puddle, the classroom's towel over the main table and
// its sponge over the foam spots), and how fast house level 1 and the whole
// house play headless. The goals: a busy room frame, and a frame that
// carries a move, well under 1 % of the 16.7 ms budget, a move's own cost
// under 1 us, and a headless play many times faster than real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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
#include "host/headless/script.h"
#include "host/headless/trace.h"
#include "rooms/house/BackyardCleaningViewPlay.h"
#include "rooms/house/BedRoomCleaningViewPlay.h"
#include "rooms/school/SchoolCleaning.h"

namespace {

constexpr double kBudgetMicros = 1e6 / 60.0;

// Takes every frame's list, as the window does, so frames cost what they
// cost on screen.
struct ListSink : eng::Renderer {
    void render(const eng::DrawList& list) override {
        benchmark::DoNotOptimize(list.commands.data());
    }
};

std::unique_ptr<headless::Driver> launch() {
    static ListSink sink;
    resetGlobals();
    headless::Options options;
    options.renderer = &sink;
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
    // Frames build no list headless; this one is built on request.
    state.counters["draw_commands"] = double(d.renderer().last.commands.size());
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

// --- the bedroom -------------------------------------------------------------------

// The bedroom as house-1.vms plays it, launched as the command line launches
// it, up to the finger that takes the mop: every stage before the mop done.
std::unique_ptr<headless::Driver> bedroomWithTheMop() {
    static ListSink sink;
    static std::ostringstream warnings;
    std::string error;
    bool readFailed = false;
    std::optional<script::Script> play =
        script::load(VELMORA_BENCH_SCRIPTS "/house-1.vms", error, readFailed);
    if (!play) return nullptr;
    auto& commands = play->commands;
    const auto mopTaken = std::find_if(commands.begin(), commands.end(), [](const auto& c) {
        return c.op == script::Command::Op::Down && c.points == std::vector<float>{515, 226};
    });
    if (mopTaken == commands.end()) return nullptr;
    commands.erase(std::next(mopTaken), commands.end());
    cli::Options options;
    options.assets = VELMORA_BENCH_ASSETS;
    options.seed = 1;
    resetGlobals();
    headless::Options launchWith = cli::launchOptions(options, {1080, 1920}, warnings);
    launchWith.renderer = &sink;
    auto d = std::make_unique<headless::Driver>(&velmora_app_init, std::move(launchWith));
    std::ostringstream trace;
    trace::Writer writer(trace);
    if (!script::run(*play, *d, writer).ok) return nullptr;
    return d;
}

int puddleOpacity(const BedRoomCleaningViewPlay& room) {
    int sum = 0;
    for (const eng::Sprite* puddle : room.puddles) sum += puddle->getOpacity();
    return sum;
}

// --- the classroom -----------------------------------------------------------------

// Opened the way its hidden-object scene hands over, with the towel in the
// tray and the touch lock released.
SchoolCleaning* openClassroom(headless::Driver& d) {
    WhichLevel = 6;
    auto* room = openRoom<SchoolCleaning>(d, 6);
    d.wait(2);
    return room;
}

// Each phase is followed by the frame that delivers it, as a script's are.
void moveTo(headless::Driver& d, eng::Vec2 p) {
    d.move(p.x, p.y);
    d.frames(1);
}

void rub(headless::Driver& d, eng::Vec2 at, int moves) {
    for (int i = 0; i < moves; ++i) moveTo(d, {at.x + float(i % 2), at.y});
}

void drag(headless::Driver& d, eng::Vec2 from, eng::Vec2 to, int steps) {
    d.down(from.x, from.y);
    d.frames(1);
    for (int i = 1; i <= steps; ++i) moveTo(d, from + (to - from) * (float(i) / float(steps)));
    d.up(to.x, to.y);
    d.frames(1);
}

// The two frames of one working move: the one that delivers the move and
// the next one, with no input, for what the same room costs without it.
struct MoveTimes {
    double moveMicros = 0;
    double idleMicros = 0;
    double moves = 0;

    template <class Fn>
    void time(headless::Driver& d, Fn&& move) {
        const auto t0 = std::chrono::steady_clock::now();
        move();
        d.frames(1);
        const auto t1 = std::chrono::steady_clock::now();
        d.frames(1);
        const auto t2 = std::chrono::steady_clock::now();
        moveMicros += std::chrono::duration<double, std::micro>(t1 - t0).count();
        idleMicros += std::chrono::duration<double, std::micro>(t2 - t1).count();
        ++moves;
    }
    void report(benchmark::State& state) const {
        state.counters["us_per_move_frame"] = moveMicros / moves;
        state.counters["us_per_idle_frame"] = idleMicros / moves;
        state.counters["us_per_move"] = (moveMicros - idleMicros) / moves;
        state.counters["budget_pct"] = moveMicros / moves / kBudgetMicros * 100.0;
        // The goal: a move's own cost under 1 us.
        state.counters["goal_ratio"] = (moveMicros - idleMicros) / moves / 1.0;
    }
};

// The towel held over the main table: each move takes one step of opacity
// off the table's dirt and adds to the bar.
void BM_ClassroomTowelMove(benchmark::State& state) {
    auto d = launch();
    auto* room = openClassroom(*d);
    d->down(699, 513);
    d->frames(1);
    rub(*d, {384, 512}, 2);
    eng::Sprite* dirt = room->mainTableOverlay;
    MoveTimes times;
    int wiped = 0;
    int i = 0;
    for (auto _ : state) {
        // Kept dirty, so that no move ends the task.
        if (dirt->getOpacity() < 20) dirt->setOpacity(255);
        const std::uint8_t before = dirt->getOpacity();
        const float x = 384.f + float(++i % 2);
        times.time(*d, [&] { d->move(x, 512); });
        if (dirt->getOpacity() < before) ++wiped;
        d->clearEvents();
    }
    if (wiped == 0) state.SkipWithError("the towel does not reach the table");
    times.report(state);
    state.counters["moves_that_wiped"] = double(wiped);
}
BENCHMARK(BM_ClassroomTowelMove)->Unit(benchmark::kMicrosecond);

// The classroom on tasks 1 and 2 as the script plays them, the sponge
// taken: every move over a table or a chair runs through the 41 foam spots.
SchoolCleaning* classroomSoaping(headless::Driver& d) {
    auto* room = openClassroom(d);
    d.down(699, 513);
    d.frames(1);
    rub(d, {384, 512}, 250);
    d.up(384, 512);
    d.frames(1);
    d.wait(3);
    constexpr eng::Vec2 kLitterAt[] = {{68, 630}, {257, 310}, {146, 374}, {602, 377}, {422, 102},
                                       {73, 164}, {212, 73},  {701, 87},  {451, 375}, {376, 437}};
    for (eng::Vec2 at : kLitterAt) {
        drag(d, at, {697, 515}, 4);
        d.wait(1.1);
    }
    d.wait(2.6);
    d.down(697, 515);
    d.frames(1);
    d.clearEvents();
    return room;
}

// The sponge held over each group of foam spots in turn, the way a child
// soaps the tables and chairs: the moves of the whole task, the soaping of
// each spot at its fortieth contact included, then a fresh classroom.
void BM_ClassroomSpongeMove(benchmark::State& state) {
    constexpr eng::Vec2 kGroups[] = {{117, 358}, {123, 250}, {399, 350}, {399, 250},
                                     {659, 350}, {659, 250}, {260, 300}, {530, 300}};
    constexpr int kMovesPerGroup = 41;
    constexpr int kMoves = kMovesPerGroup * int(std::size(kGroups));
    std::unique_ptr<headless::Driver> d;
    SchoolCleaning* room = nullptr;
    MoveTimes times;
    int move = kMoves;
    int passes = 0;
    int soaped = 0;
    for (auto _ : state) {
        if (move == kMoves) {
            state.PauseTiming();
            if (room) {
                ++passes;
                if (room->stageCounter() == SchoolCleaning::kTowelForFoam) ++soaped;
            }
            d.reset();
            d = launch();
            room = classroomSoaping(*d);
            move = 0;
            state.ResumeTiming();
        }
        const eng::Vec2 at = kGroups[move / kMovesPerGroup];
        const float x = at.x + float(move % 2);
        times.time(*d, [&] { d->move(x, at.y); });
        ++move;
        d->clearEvents();
    }
    if (room->stageCounter() < SchoolCleaning::kSoaping) {
        state.SkipWithError("the sponge was not in hand");
    } else if (soaped < passes) {
        state.SkipWithError("a whole pass left spots unsoaped");
    }
    times.report(state);
    state.counters["whole_passes"] = double(passes);
}
BENCHMARK(BM_ClassroomSpongeMove)->Unit(benchmark::kMicrosecond);

// The mop held over the first puddle: each move takes one step of opacity
// off the puddle and sets the bar.
void BM_BedroomMopMove(benchmark::State& state) {
    auto d = bedroomWithTheMop();
    auto* room =
        d ? dynamic_cast<BedRoomCleaningViewPlay*>(d->scene()->getChildren().front()) : nullptr;
    if (!room || room->stageCounter() != 7 || !room->isToolHeld()) {
        state.SkipWithError("the mop is not in hand");
        return;
    }
    constexpr eng::Vec2 kOverPuddle{709, 422};
    rub(*d, kOverPuddle, 2);
    MoveTimes times;
    int wiped = 0;
    int i = 0;
    for (auto _ : state) {
        // Kept dirty, so that no move ends the task.
        for (eng::Sprite* puddle : room->puddles) {
            if (puddle->getOpacity() < 20) puddle->setOpacity(255);
        }
        const int before = puddleOpacity(*room);
        const float x = kOverPuddle.x + float(++i % 2);
        times.time(*d, [&] { d->move(x, kOverPuddle.y); });
        if (puddleOpacity(*room) < before) ++wiped;
        d->clearEvents();
    }
    if (wiped == 0) state.SkipWithError("the mop does not reach the puddle");
    times.report(state);
    state.counters["moves_that_wiped"] = double(wiped);
}
BENCHMARK(BM_BedroomMopMove)->Unit(benchmark::kMicrosecond);

void BM_ClassroomBusiestFrame(benchmark::State& state) {
    auto d = launch();
    auto* room = openClassroom(*d);
    // Everything that can move at once: both popups grown over the room,
    // the globe's panel and the dust cleaner sliding in, every piece of
    // litter pulsing under its sparkle, every foam spot soaped, pulsing and
    // bubbling, the red rings turning, the cleaner's dust, the hand on its
    // path, and the end celebration with its pulsing next button.
    room->chairPopup->setScale(1.f);
    room->globePopup->setScale(1.f);
    room->ToolCome(6);
    room->ToolCome(7);
    room->table_object_scalling(0);
    for (eng::Sprite* spot : room->foam) {
        spot->setScale(1.f);
        spot->setOpacity(255);
        spot->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::ScaleTo::create(0.5f, 1.f), eng::ScaleTo::create(0.5f, 0.9f)})));
        eng::ParticleEmitter* bubbles = eng::ParticleEmitter::create("Flying_Bubbles.plist");
        bubbles->setPosition(spot->getPosition());
        room->addChild(bubbles);
    }
    for (eng::Sprite* ring : room->redRings) ring->setVisible(true);
    room->dustParticle->setVisible(true);
    room->callhandpointer(0);
    room->end_particle(0);
    timeFrames(state, *d);
}
BENCHMARK(BM_ClassroomBusiestFrame)->Unit(benchmark::kMicrosecond);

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
    // The goal: at least 5,000 game seconds a wall second.
    state.counters["goal_ratio"] = 5000.0 / (game / wall);
    state.counters["game_seconds"] = game / double(state.iterations());
}
BENCHMARK_CAPTURE(scriptPlaySpeed, house_1, "house-1.vms")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(scriptPlaySpeed, house_all, "house-all.vms")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
