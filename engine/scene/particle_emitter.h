// A particle system loaded from a property-list file with the usual emitter
// keys (duration, count, life, angle, speed, gravity or radial mode, sizes,
// colours and spins with their variances, position type, blend, and a
// texture by file or embedded as base64 of a gzipped PNG).
//
// It is active from creation, so it starts emitting when it enters the
// running scene; one stopped before that stays stopped. It never removes
// itself. Its simulation is stepped once a frame while it runs and the
// engine is not paused; hidden, it is not drawn but still simulated. A
// missing or unreadable file gives an emitter that emits nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/particle_file.h"
#include "engine/runtime/director.h"
#include "engine/scene/node.h"

namespace eng {

class ParticleEmitter : public Node, public FrameStepper {
  public:
    static ParticleEmitter* create(const std::string& plistFile);
    using Node::init;
    bool init(const std::string& plistFile);
    const char* kindName() const override { return "Particles"; }

    // -1 means endless.
    void setDuration(float seconds) { s_.duration = seconds; }
    float getDuration() const { return s_.duration; }
    // Restarts the emission clock; live particles are kept.
    void resetSystem();
    // Stops emitting; live particles die out.
    void stopSystem();
    bool isActive() const { return active_; }
    std::size_t particleCount() const { return particles_.size(); }
    const std::string& getFile() const { return file_; }
    // The texture's name: its file, or the generated name of an embedded one.
    const std::string& getTextureName() const { return texture_; }

    void setStartColor(Color4 c) { s_.startColor = c; }
    Color4 getStartColor() const { return s_.startColor; }
    void setEndColor(Color4 c) { s_.endColor = c; }
    Color4 getEndColor() const { return s_.endColor; }
    void setStartColorVar(Color4 c) { s_.startColorVar = c; }
    void setEndColorVar(Color4 c) { s_.endColorVar = c; }

    void onEnter() override;
    void onExit() override;
    void stepFrame(float dt) override;
    void draw(DrawContext& ctx, const Transform& world) override;

    ~ParticleEmitter() override;

  private:
    struct Particle {
        Vec2 pos, start, dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radial mode
        Color4 color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float life = 0;
    };
    void emitOne();
    float random11();

    std::string file_;
    std::string texture_;
    bool loaded_ = false;
    bool active_ = true;
    bool registered_ = false;
    float elapsed_ = 0.f;
    float emitCounter_ = 0.f;

    // Settings from the file.
    ParticleSettings s_;

    std::vector<Particle> particles_;
    std::uint32_t rng_ = 0x2545F491u;
};

}  // namespace eng
