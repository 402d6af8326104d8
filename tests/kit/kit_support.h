// A small room that carries the in-scene kit the way a cleaning room does
// (panel at z 100, celebration layer at z 100, pointers at z 90), launched
// in the headless driver, and what the kit tests ask of a run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Exit_PopUp_Ad_View.h"
#include "app/kit/Hint.h"
#include "app/kit/Particle.h"
#include "app/kit/setting_penal.h"
#include "engine/scene/layer.h"
#include "host/headless/driver.h"

namespace kit_testing {

class KitRoom : public eng::Layer {
  public:
    static KitRoom* create();
    bool init() override;

    setting_penal* panel = nullptr;
    Particle* particle = nullptr;
    Hint* hint = nullptr;
    // Touches that reached the room itself, beneath the kit.
    int touchesBegan = 0;
};

// The sizes of the kit's pictures in the game's asset list.
std::unique_ptr<eng::AssetSource> kitAssets();

// Resets the globals and launches the room on a 1080 x 1920 frame; the room
// is running when this returns.
std::unique_ptr<headless::Driver> launchRoom(KitRoom** room);

// Files played on the effect player since the last clear.
std::vector<std::string> played(const headless::Driver& d);
// "op" of each effect-player call, with the file for plays: "play put.mp3".
std::vector<std::string> effectOps(const headless::Driver& d);
// Each event in order, effect calls as effectOps gives them, host calls by
// method name, pauses as "Pause"/"Resume".
std::vector<std::string> timeline(const headless::Driver& d);

// How many times the host's method was called.
int hostCount(const headless::Driver& d, const std::string& method);

// The popups the panel holds, oldest first.
std::vector<Exit_PopUp_Ad_View*> popupsOf(setting_penal* panel);

class KitTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Runs frames until `seconds` of game time have passed since the test
    // began (the room's first frame).
    void runTo(double seconds);
    double elapsed() const;

    std::unique_ptr<headless::Driver> d;
    KitRoom* room = nullptr;
    double start_ = 0.0;
};

}  // namespace kit_testing

namespace kit_testing {

// The kit's pictures at their listed sizes, some of them resized, held in
// memory whatever asset folder the build uses: for layouts that hang on the
// size of a picture.
std::unique_ptr<eng::AssetSource> kitPicturesResized(
    const std::vector<std::pair<std::string, eng::Size2>>& resized);

// As launchRoom, with the room's assets given.
std::unique_ptr<headless::Driver> launchRoomWith(KitRoom** room,
                                                 std::unique_ptr<eng::AssetSource> assets);

}  // namespace kit_testing
