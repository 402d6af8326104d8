/*
 * Simulates and draws a cloud of short-lived particles from settings read from a file. Entering a
 * scene registers the emitter with the director, whose stepFrame calls first add new particles
 * through emitOne and then age and move the whole list, so a newborn is already advanced by one
 * step before it can be drawn. draw turns the list into one command of triangles and changes
 * nothing in the simulation. Positions are kept relative to the emitter, and each particle gets
 * its random draws at birth; afterwards it changes only by fixed rates and accelerations.
 */
#include "engine/scene/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/random.h"
#include "engine/media/assets.h"
#include "engine/media/particle_file.h"
#include "engine/render/draw_list.h"
#include "engine/scene/quad.h"

namespace eng {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

}  // namespace

ParticleEmitter* ParticleEmitter::create(const std::string& plistFile) {
    return makeNode<ParticleEmitter>(plistFile);
}

bool ParticleEmitter::init(const std::string& plistFile) {
    if (!Node::init()) return false;
    file_ = plistFile;
    anchor_ = {0.5f, 0.5f};
    // Mixing in the file name gives different files different random streams, while two emitters
    // of one file start from the same seed.
    rng_ ^= static_cast<std::uint32_t>(std::hash<std::string>{}(plistFile));
    // Zero is a fixed point of xorshift: from it the generator would return zero for ever.
    if (rng_ == 0) rng_ = 0x2545F491u;

    Assets& assets = Assets::instance();
    // Emitters of one file are made again and again (a burst on each spot
    // soaped), so the file is read and parsed once.
    const std::shared_ptr<const ParticleFile> read = assets.particleFile(plistFile);
    // Returning true keeps the node usable; loaded_ stays false, so stepFrame returns at once and
    // no particle is made.
    if (!read) return true;  // the catalogue has already named the file
    s_ = read->settings;

    const std::string& textureFile = read->textureFile;
    if (!textureFile.empty() && assets.exists(textureFile)) {
        texture_ = textureFile;
    } else if (read->embeddedTexture) {
        // The plist name is part of the generated name, so equal texture names inside two plists
        // do not collide. A plist "a.plist" that names no texture gives "a.plist#texture".
        texture_ = plistFile + "#" + (textureFile.empty() ? "texture" : textureFile);
        assets.addGeneratedPicture(texture_, *read->embeddedTexture);
    } else if (read->badEmbeddedTexture) {
        assets.reportBroken(plistFile, "its embedded texture does not decode");
    } else if (!textureFile.empty()) {
        texture_ = textureFile;  // missing: the catalogue reports it on first use
        assets.pictureSize(textureFile);
    }
    loaded_ = s_.maxParticles > 0;
    // A file may ask for any count; room beyond a sane one is made as the
    // particles come.
    constexpr int kReserveAtMost = 10000;
    particles_.reserve(static_cast<std::size_t>(std::min(s_.maxParticles, kReserveAtMost)));
    return true;
}

ParticleEmitter::~ParticleEmitter() {
    // Covers destruction without a preceding onExit, which would leave the director holding a
    // pointer to a dead emitter. onExit clears the flag, so removal is not done twice.
    if (registered_) Director::instance().removeStepper(this);
}

void ParticleEmitter::onEnter() {
    Node::onEnter();
    if (!registered_) {
        Director::instance().addStepper(this);
        registered_ = true;
    }
}

void ParticleEmitter::onExit() {
    if (registered_) {
        Director::instance().removeStepper(this);
        registered_ = false;
    }
    Node::onExit();
}

void ParticleEmitter::resetSystem() {
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
}

// Parks the clock at the duration and drops any partly earned emission. Since active_ gates only
// the emitting half of stepFrame, particles already alive keep moving until their life runs out.
void ParticleEmitter::stopSystem() {
    active_ = false;
    elapsed_ = s_.duration;
    emitCounter_ = 0.f;
}

// Keeps 24 bits of the draw, which a float holds exactly, and scales them to roughly -1 to 1: 0
// gives -1 and 0x7FFFFF gives 0.
float ParticleEmitter::random11() {
    // Each emitter has its own stream so bursts never disturb the game's
    // own random draws.
    return static_cast<float>(xorshift32(rng_) & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.f;
}

void ParticleEmitter::emitOne() {
    Particle pt;
    pt.life = std::max(0.f, s_.life + s_.lifeVar * random11());
    // Everything below divides by the life, so a particle drawn with none is dropped here. The
    // caller still counts it as an emission.
    if (pt.life <= 0.f) return;
    pt.pos = {s_.posVar.x * random11(), s_.posVar.y * random11()};
    // The emitter's position at birth, which draw needs to hold free particles in place.
    pt.start = position_;

    auto clamp01 = [](float v) { return std::clamp(v, 0.f, 1.f); };
    const Color4 s{clamp01(s_.startColor.r + s_.startColorVar.r * random11()),
                   clamp01(s_.startColor.g + s_.startColorVar.g * random11()),
                   clamp01(s_.startColor.b + s_.startColorVar.b * random11()),
                   clamp01(s_.startColor.a + s_.startColorVar.a * random11())};
    const Color4 e{clamp01(s_.endColor.r + s_.endColorVar.r * random11()),
                   clamp01(s_.endColor.g + s_.endColorVar.g * random11()),
                   clamp01(s_.endColor.b + s_.endColorVar.b * random11()),
                   clamp01(s_.endColor.a + s_.endColorVar.a * random11())};
    pt.color = s;
    // Rates per second between ends that are already clamped: alpha going from 1 to 0 over a life
    // of 2 changes by -0.5 a second.
    pt.deltaColor = {(e.r - s.r) / pt.life, (e.g - s.g) / pt.life, (e.b - s.b) / pt.life,
                     (e.a - s.a) / pt.life};

    pt.size = std::max(0.f, s_.startSize + s_.startSizeVar * random11());
    // With a negative end size deltaSize stays 0 and the particle keeps its starting size for
    // life.
    if (s_.endSize >= 0.f) {
        const float end = std::max(0.f, s_.endSize + s_.endSizeVar * random11());
        pt.deltaSize = (end - pt.size) / pt.life;
    }
    const float spinStart = s_.startSpin + s_.startSpinVar * random11();
    const float spinEnd = s_.endSpin + s_.endSpinVar * random11();
    pt.rotation = spinStart;
    pt.deltaRotation = (spinEnd - spinStart) / pt.life;

    const float a = (s_.angle + s_.angleVar * random11()) * kDegToRad;
    if (s_.emitterMode == 0) {
        const float speed = s_.speed + s_.speedVar * random11();
        pt.dir = {std::cos(a) * speed, std::sin(a) * speed};
        pt.radialAccel = s_.radialAccel + s_.radialAccelVar * random11();
        pt.tangentialAccel = s_.tangentialAccel + s_.tangentialAccelVar * random11();
    } else {
        const float startRadius = s_.maxRadius + s_.maxRadiusVar * random11();
        pt.radius = startRadius;
        // The radius runs from the varied maximum to the minimum over exactly one life; the
        // minimum has no variance.
        pt.deltaRadius = (s_.minRadius - startRadius) / pt.life;
        pt.angle = a;
        // Despite the field's name the value is held in radians per second, to match pt.angle.
        pt.degreesPerSecond = (s_.rotatePerSecond + s_.rotatePerSecondVar * random11()) * kDegToRad;
    }
    particles_.push_back(pt);
}

void ParticleEmitter::stepFrame(float dt) {
    if (!loaded_ || dt <= 0.f) return;
    if (active_) {
        // This rate keeps the system about full: 100 particles living 2 seconds give 50 a second,
        // a period of 0.02. A step of 0.05 then emits two and carries 0.01 over to the next step.
        const float rate = s_.life > 0.f ? static_cast<float>(s_.maxParticles) / s_.life : 0.f;
        if (rate > 0.f) {
            const float period = 1.f / rate;
            emitCounter_ += dt;
            while (particles_.size() < static_cast<std::size_t>(s_.maxParticles) &&
                   emitCounter_ > period) {
                emitOne();
                emitCounter_ -= period;
            }
            // A full system does not bank emissions for later.
            if (emitCounter_ > period) emitCounter_ = period;
        }
        elapsed_ += dt;
        // A negative duration never stops. A duration of 0 stops after the first step, once that
        // step's emissions are made.
        if (s_.duration >= 0.f && elapsed_ > s_.duration) stopSystem();
    }

    for (std::size_t i = 0; i < particles_.size();) {
        Particle& pt = particles_[i];
        pt.life -= dt;
        if (pt.life <= 0.f) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put so that the moved particle is also stepped this
            // frame.
            pt = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (s_.emitterMode == 0) {
            Vec2 radial{0, 0};
            const float len = std::sqrt(pt.pos.x * pt.pos.x + pt.pos.y * pt.pos.y);
            // At the exact centre there is no outward direction; leaving it zero avoids 0/0, and
            // only gravity acts.
            if (len > 0.f) radial = {pt.pos.x / len, pt.pos.y / len};
            // The tangent is the outward direction turned a quarter counterclockwise: at (3, 4)
            // outward is (0.6, 0.8) and the tangent (-0.8, 0.6).
            const Vec2 tangential{-radial.y * pt.tangentialAccel, radial.x * pt.tangentialAccel};
            radial = {radial.x * pt.radialAccel, radial.y * pt.radialAccel};
            pt.dir.x += (radial.x + tangential.x + s_.gravity.x) * dt;
            pt.dir.y += (radial.y + tangential.y + s_.gravity.y) * dt;
            pt.pos.x += pt.dir.x * dt;
            pt.pos.y += pt.dir.y * dt;
        } else {
            pt.angle += pt.degreesPerSecond * dt;
            pt.radius += pt.deltaRadius * dt;
            // The position is rebuilt from angle and radius each step, replacing the offset chosen
            // at birth. With the minus signs, angle 0 lies to the left of the centre.
            pt.pos = {-std::cos(pt.angle) * pt.radius, -std::sin(pt.angle) * pt.radius};
        }
        pt.color.r += pt.deltaColor.r * dt;
        pt.color.g += pt.deltaColor.g * dt;
        pt.color.b += pt.deltaColor.b * dt;
        pt.color.a += pt.deltaColor.a * dt;
        pt.size = std::max(0.f, pt.size + pt.deltaSize * dt);
        pt.rotation += pt.deltaRotation * dt;
        ++i;
    }
}

void ParticleEmitter::draw(DrawContext& ctx, const Transform& world) {
    // Checked before a command is taken, so an idle emitter adds nothing to the list.
    if (particles_.empty()) return;
    DrawCommand& cmd = ctx.list->commands.next();
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.texture = texture_;
    cmd.additive = s_.additive;
    cmd.source = this;
    cmd.vertices.reserve(particles_.size() * 6);
    const float nodeAlpha = static_cast<float>(opacity_) / 255.f;
    for (const Particle& pt : particles_) {
        // Free particles stay where they were born when the emitter moves.
        Vec2 c = pt.pos;
        if (s_.freePositions) {
            // Undoes the emitter's movement since birth: born at x 100 with the emitter now at
            // 130, the particle is drawn 30 further left in local space.
            c.x += pt.start.x - position_.x;
            c.y += pt.start.y - position_.y;
        }
        const float half = pt.size * 0.5f;
        const float r = -pt.rotation * kDegToRad;  // spins clockwise
        const float cs = std::cos(r), sn = std::sin(r);
        DrawVertex corner;
        corner.r = colorByte(pt.color.r * static_cast<float>(color_.r) / 255.f);
        corner.g = colorByte(pt.color.g * static_cast<float>(color_.g) / 255.f);
        corner.b = colorByte(pt.color.b * static_cast<float>(color_.b) / 255.f);
        corner.a = colorByte(pt.color.a * nodeAlpha);
        auto vertex = [&](float lx, float ly, float u, float v) {
            const Vec3 local{c.x + lx * cs - ly * sn, c.y + lx * sn + ly * cs, 0.f};
            const Vec2 p = ctx.project(world.apply(local));
            DrawVertex dv = corner;
            dv.x = p.x;
            dv.y = p.y;
            dv.u = u;
            dv.v = v;
            return dv;
        };
        // Texture v grows downwards, so the lower corners take v = 1. The two triangles share the
        // diagonal from a to cc.
        const DrawVertex a = vertex(-half, -half, 0, 1), b = vertex(half, -half, 1, 1),
                         cc = vertex(half, half, 1, 0), d = vertex(-half, half, 0, 0);
        cmd.vertices.insert(cmd.vertices.end(), {a, b, cc, a, cc, d});
    }
}

}  // namespace eng
