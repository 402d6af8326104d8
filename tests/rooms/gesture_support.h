// A room launched the way the panel's hand-over opens it, and the
// gestures a child makes in it: drags, rubs, taps, on the simulated clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "host/headless/driver.h"

namespace eng {
class Node;
class ProgressBar;
class Scene;
}  // namespace eng

class setting_penal;
class Particle;

namespace house_testing {

struct Burst {
    std::string file;
    eng::Vec2 position;
    double at;  // game seconds
};

class RoomTest : public ::testing::Test {
  protected:
    void TearDown() override;

    // Launches the game, sets the level and shows the room's scene.
    void open(eng::Scene* (*factory)(), int level);
    eng::Node* layer() const;

    // --- time -------------------------------------------------------------
    // Frames for the seconds, noting every burst that appears meanwhile.
    void wait(double seconds);
    double now() const;
    // Frames until the node runs no action (at most `limit` seconds); true
    // when it came to rest.
    bool waitIdle(const eng::Node* node, double limit = 5);
    // Frames until the node stands at the point (at most `limit` seconds).
    bool reaches(const eng::Node* node, eng::Vec2 point, double limit = 5);

    // --- gestures, in design points ------------------------------------------
    void down(eng::Vec2 p, int finger = 0);
    void move(eng::Vec2 p, int finger = 0);
    void up(eng::Vec2 p, int finger = 0);
    // Down at `from`, `steps` moves evenly to `to`, up there.
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 4);
    // Down at `from`, a move to `to`, then `moves` moves a point apart
    // around `to`, up.
    void rub(eng::Vec2 from, eng::Vec2 to, int moves);
    void tap(eng::Vec2 p);

    // --- what is seen and heard ------------------------------------------------
    // Files played on the effect player since the last clear.
    std::vector<std::string> played() const;
    int playedCount(const std::string& file) const;
    void clearRecord();
    eng::ProgressBar* bar(setting_penal* panel) const;
    const std::vector<Burst>& bursts() const { return bursts_; }

    std::unique_ptr<headless::Driver> d;
    Particle* particle = nullptr;

  private:
    void noteBursts();
    std::vector<Burst> bursts_;
};

// The world-space centre of a node's box, in design points.
eng::Vec2 centre(const eng::Node* node);

}  // namespace house_testing
