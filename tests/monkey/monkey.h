// A seeded random player for one scene of the table: it launches the game,
// shows the row's scene and feeds it touches on up to three fingers, the
// back key, background and foreground, the host's answers and frames and
// waits of random length, checking the engine's invariants after every
// event. When the game leaves the row's scene it plays on wherever it is,
// and after a while shows the row's scene again.
//
// The same seed and row give the same events and the same record (the
// driver's events), so a failure names the seed, the row and the event
// index to replay it with.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/monkey/scene_table.h"

namespace monkey {

struct Options {
    std::uint32_t seed = 1;
    // Random events to feed, each followed by the invariant checks.
    int events = 4000;
    // Events played in other scenes before the row's scene is shown again.
    int awayLimit = 80;
    // Keeps every driver event as its trace line in Result::record.
    bool keepRecord = false;
};

// Options over `defaults`: VELMORA_MONKEY_EVENTS gives the events,
// VELMORA_MONKEY_SEED the seed.
Options fromEnvironment(Options defaults);

struct Result {
    // Empty when every event kept every invariant; else what broke, where,
    // the last events, and how to replay it.
    std::string failure;
    int events = 0;
    // Events after which the row's scene was the running one.
    int eventsInRowScene = 0;
    int shows = 0;
    std::uint64_t frames = 0;
    double gameSeconds = 0;
    // Scene changes in the record, by the new scene's layer name.
    std::map<std::string, int> scenesEntered;
    std::vector<std::string> record;
};

Result play(const scene_table::SceneRow& row, const Options& options);

// One line for the test log: events, frames, game time, the row's share and
// the scenes entered.
std::string summary(const scene_table::SceneRow& row, const Result& r);

}  // namespace monkey
