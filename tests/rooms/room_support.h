// What the room suites share, house and school alike: one fixture that opens
// a place on a chosen level in the launched game and plays it as a child
// does (taps, drags, rubs on the simulated clock), and what a child or the
// host notices of it (bursts on the celebration layer, sounds, changes of
// scene, pointers on or off screen). The launcher and the generic helpers
// come from tests/app/app_support.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"
#include "host/headless/driver.h"
#include "tests/app/app_support.h"

namespace eng {
class Node;
class ParticleEmitter;
class ProgressBar;
class Scene;
}  // namespace eng

class setting_penal;
class Particle;

namespace room_testing {

using app_testing::centreOf;

// A burst that appeared on the panel rooms' celebration layer.
struct Burst {
    std::string file;
    eng::Vec2 position;
    double at;  // game seconds
};

// What a child sees of the back key in a place.
enum class BackKey {
    // Every effect stops on the key's own frame, before one fade of 0.5 s to
    // the world screen, which then runs; no exit popup is left open.
    Leaves,
    // Every effect stops on the key's own frame; the room stays, the same
    // one, running.
    SilencesAndStays,
    // No effect is stopped, the room stays, the same one, running, and an
    // exit popup that was open stays open.
    DoesNothing,
};

// The fixture of every room suite, on the stand-in assets (skipped when they
// are not built): `d` drives the room opened last.
class RoomTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Launches the game, sets the level global the room reads
    // (whichLevelSelected when none is given) and shows the room's scene;
    // the room is the running scene when this returns. One game at a time:
    // a driver's end resets the engine, so the last one ends first.
    void open(eng::Scene* (*factory)(), int level, std::int32_t* levelGlobal = nullptr);
    // The running scene's layer.
    eng::Node* layer() const;

    // --- time -------------------------------------------------------------
    // Runs to `seconds` after the set-up.
    void at(double seconds);
    // Frames for the seconds, noting every burst that appears meanwhile.
    void wait(double seconds);
    double now() const;
    // Frames until the node runs no action (at most `limit` seconds); true
    // when it came to rest.
    bool waitIdle(const eng::Node* node, double limit = 5);
    // Frames until the node stands at the point (at most `limit` seconds).
    bool reaches(const eng::Node* node, eng::Vec2 point, double limit = 5);

    // --- gestures, in design points, a frame each ----------------------------
    void down(eng::Vec2 p, int finger = 0);
    void move(eng::Vec2 p, int finger = 0);
    void up(eng::Vec2 p, int finger = 0);
    // Down at `from`, `steps` moves evenly to `to`, up there.
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 4);
    // Down at `from`, a move to `to`, then `moves` moves a point apart
    // around `to`, up.
    void rub(eng::Vec2 from, eng::Vec2 to, int moves);
    void tap(eng::Vec2 p);

    // --- the back key -----------------------------------------------------------
    // Presses the back key in the running room, runs `meanwhile` (when
    // given) right after it, lets a second go by and checks that the child
    // saw `what`.
    void backKeyDoes(BackKey what, const std::function<void()>& meanwhile = {});

    // --- what is seen and heard ----------------------------------------------
    // Files played on the effect player since the last clear.
    std::vector<std::string> played() const;
    int playedCount(const std::string& file) const;
    void clearRecord();
    eng::ProgressBar* bar(setting_penal* panel) const;
    // The bursts seen on the celebration layer of a panel room since it
    // opened; none in other rooms.
    const std::vector<Burst>& bursts() const { return bursts_; }

    std::unique_ptr<headless::Driver> d;
    // The panel rooms' celebration layer; null in other rooms.
    Particle* particle = nullptr;
    // The game time of the room's set-up.
    double setUp_ = 0;

  private:
    void noteBursts();
    std::vector<Burst> bursts_;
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
