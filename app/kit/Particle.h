// The celebration layer: a burst of stars with two sounds when a task is
// done, a full-screen sparkle with one sound when a level is done. Rooms call
// only showParticle; the layer does not react to touches.
//
// Each form has at most one pending burst: asking again while one waits
// re-times it (new delay, counted from the new request). A burst plays at the
// position the latest request of either form stored. Spent systems stay on
// the layer until the room goes. Sounds play only while soundPlay is on.
#pragma once

#include <vector>

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

class Particle : public eng::Layer {
  public:
    static constexpr const char* kLevelCompleteFile = "successSparkle_fullScreen.plist";
    static constexpr const char* kEventCompleteFile = "successStarsParticles.plist";

    static Particle* create();
    static eng::Scene* scene();
    bool init() override;

    // Stores the burst position and schedules the form's burst after `delay`.
    void showParticle(eng::Vec2 position, bool levelComplete, float delay);

    // The scheduled bursts.
    void levelCompleteParticle(float dt = 0.f);
    void eventCompleteParticle(float dt = 0.f);

    // "CompleteParticle_N.mp3" and "appreciation_N.mp3", N random 1..6.
    void ParticleSoundFunc();
    void appreciationSound();

    // Touch handlers that store the first touch; no listener is bound to them.
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);

  private:
    void burst(const char* file, bool withAppreciation);
    void storeTouch(const std::vector<eng::Touch*>& touches);

    eng::Vec2 burstPosition_;
    eng::Vec2 lastTouch_;
};
