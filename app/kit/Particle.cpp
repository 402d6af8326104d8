/*
 * Shows a particle burst with sounds some time after it is asked for. showParticle stores the
 * position and schedules one of two callbacks, which both end in burst with their own effect file.
 * The position is read only when the burst fires, so a later request also moves a burst that is
 * still waiting.
 */
#include "app/kit/Particle.h"

#include <string>

#include "app/globals.h"
#include "app/scene_of.h"
#include "engine/core/random.h"
#include "engine/input/touch.h"
#include "engine/runtime/director.h"
#include "engine/scene/particle_emitter.h"
#include "engine/sound/audio.h"

namespace {

void playNumbered(const char* prefix) {
    // A draw of 4 with the prefix "appreciation_" plays "appreciation_4.mp3"; each prefix needs
    // its full numbered set of files.
    const std::string file = prefix + std::to_string(eng::randomInt(1, 6)) + ".mp3";
    eng::EffectPlayer::instance().playEffect(file);
}

}  // namespace

Particle* Particle::create() {
    return eng::makeNode<Particle>();
}

eng::Scene* Particle::scene() {
    return sceneOf<Particle>();
}

bool Particle::init() {
    if (!Layer::init()) return false;
    setName("Particle");
    eng::Director::instance().getEventDispatcher().setEnabled(true);
    return true;
}

void Particle::showParticle(eng::Vec2 position, bool levelComplete, float delay) {
    burstPosition_ = position;
    if (levelComplete) {
        scheduleOnce(&Particle::levelCompleteParticle, delay);
    } else {
        scheduleOnce(&Particle::eventCompleteParticle, delay);
    }
}

void Particle::levelCompleteParticle(float) {
    burst(kLevelCompleteFile, false);
}

void Particle::eventCompleteParticle(float) {
    // Only this kind of burst adds an appreciation sound to the particle sound; the level-complete
    // one passes false.
    burst(kEventCompleteFile, true);
}

void Particle::burst(const char* file, bool withAppreciation) {
    eng::ParticleEmitter* p = eng::ParticleEmitter::create(file);
    // Without an emitter the sounds are skipped as well.
    if (!p) return;
    p->setPosition(burstPosition_);
    p->setDuration(0.5f);
    addChild(p, 0);
    ParticleSoundFunc();
    if (withAppreciation) appreciationSound();
}

void Particle::ParticleSoundFunc() {
    // soundPlay silences only the sound; the burst itself still appears.
    if (soundPlay) playNumbered("CompleteParticle_");
}

void Particle::appreciationSound() {
    if (soundPlay) playNumbered("appreciation_");
}

void Particle::storeTouch(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    lastTouch_ = convertToNodeSpace(touches.front()->getLocation());
}

void Particle::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    storeTouch(touches);
}
void Particle::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    storeTouch(touches);
}
void Particle::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    storeTouch(touches);
}
