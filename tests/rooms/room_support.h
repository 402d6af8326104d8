// What the room suites share: opening a room on a chosen level in the
// launched game, and what a child or the host notices of it (bursts on the
// celebration layer, sounds, changes of scene, pointers on or off screen).
// The launcher and the generic helpers come from tests/app/app_support.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/layer.h"
#include "host/headless/driver.h"

namespace eng {
class ParticleEmitter;
}  // namespace eng

namespace room_testing {

struct OpenRoom {
    std::unique_ptr<headless::Driver> driver;
    // The game time of the room's set-up.
    double setUp = 0.0;
};

// Launches the game, sets the level global the room reads (whichLevelSelected
// when none is given) and shows the room's scene; the room is the running
// scene when this returns.
OpenRoom openRoom(int level, eng::Scene* (*factory)(), std::int32_t* levelGlobal = nullptr);

// A fixture for suites that play one room at a time on the stand-in assets
// (skipped when they are not built): `d` drives the room opened last.
class RoomTest : public ::testing::Test {
  protected:
    void SetUp() override;
    // One game at a time: a driver's end resets the engine.
    void openAt(int level, eng::Scene* (*factory)(), std::int32_t* levelGlobal = nullptr);
    // Runs to `seconds` after the set-up.
    void at(double seconds);

    std::unique_ptr<headless::Driver> d;
    double setUp_ = 0;
};

// A room's scene built but not shown, for its layout before any frame: the
// game is launched, `level` put in the level global the room reads, and the
// record cleared, so it holds what the set-up did.
struct BuiltRoom {
    std::unique_ptr<headless::Driver> driver;
    eng::Scene* scene = nullptr;
    // The scene's layer, or null for an empty scene.
    eng::Node* layer = nullptr;
};
BuiltRoom buildRoom(std::int32_t& levelGlobal, int level, eng::Scene* (*factory)());

// The running scene's layer as the room's class, or null.
template <class RoomT>
RoomT* runningRoom(const headless::Driver& d) {
    eng::Scene* scene = d.scene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren()) {
        if (auto* room = dynamic_cast<RoomT*>(child)) return room;
    }
    return nullptr;
}

// Effect plays whose file starts with the prefix ("appreciation_").
int playsStartingWith(const headless::Driver& d, const std::string& prefix);

// The scene changes recorded from event index `from` on.
std::vector<headless::Event> sceneChangesFrom(const headless::Driver& d, std::size_t from);

// Checks that the back key pressed right after event `mark` left the room:
// every effect stopped on the key's own frame, then one fade of 0.5 s to the
// world screen, which is running now.
void expectLeftForTheWorldScreen(const headless::Driver& d, std::size_t mark);

// The particle systems of the running scene made from the file.
std::vector<const eng::ParticleEmitter*> burstsOf(const headless::Driver& d,
                                                  const std::string& file);

// While alive, the engine steps frames of `seconds`: the same steps in
// fewer frames, for playing quickly through the tasks before the one a test
// looks at.
class QuickFrames {
  public:
    explicit QuickFrames(double seconds = 0.05);
    ~QuickFrames();
    QuickFrames(const QuickFrames&) = delete;
    QuickFrames& operator=(const QuickFrames&) = delete;

  private:
    double saved_;
};

// Whether the node stands outside the 768 x 1024 design window or is not
// drawn at all (hidden itself or under a hidden parent, or of scale 0).
bool outOfSight(const eng::Node* node);

// Every node below `root` (its children, theirs, ...).
std::vector<const eng::Node*> nodesBelow(const eng::Node* root);

}  // namespace room_testing
