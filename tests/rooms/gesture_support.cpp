/*
 * Plays gestures and waits on a launched game one frame at a time. The input, wait and polling
 * methods pass through the driver, run whole frames and then look over the held particle node, so
 * a burst is noted with the game time of the frame that first showed it. Call open before any of
 * them: it creates the driver, finds the particle node and empties the burst record that the later
 * calls fill.
 */
#include "tests/rooms/gesture_support.h"

#include <algorithm>

#include "app/globals.h"
#include "app/kit/Particle.h"
#include "app/kit/setting_penal.h"
#include "engine/runtime/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "tests/app/app_support.h"

namespace house_testing {

using eng::Vec2;

void RoomTest::TearDown() {
    // Balances the retain in open. The pointer is still null when open found no particle node,
    // hence the test.
    if (particle) particle->release();
    particle = nullptr;
    d.reset();
}

void RoomTest::open(eng::Scene* (*factory)(), int level) {
    d = app_testing::launchGame();
    // Written before the scene is shown, so a factory that reads the level while building gets
    // this one.
    whichLevelSelected = level;
    app_testing::showScene(*d, factory);
    if (particle) particle->release();
    particle = nullptr;
    for (eng::Node* child : layer()->getChildren()) {
        if (auto* p = dynamic_cast<Particle*>(child)) particle = p;
    }
    ASSERT_NE(particle, nullptr);
    // Held, so the bursts can still be read once a test has left the room.
    particle->retain();
    bursts_.clear();
}

eng::Node* RoomTest::layer() const {
    return app_testing::layerOf(d->scene());
}

void RoomTest::noteBursts() {
    if (!particle) return;
    const auto& kids = particle->getChildren();
    // The number already noted doubles as the index of the first unseen child: with three noted,
    // the scan starts at kids[3]. That holds while children are appended and each is an emitter.
    for (std::size_t i = bursts_.size(); i < kids.size(); ++i) {
        if (auto* p = dynamic_cast<eng::ParticleEmitter*>(kids[i])) {
            bursts_.push_back({p->getFile(), p->getPosition(), d->time()});
        }
    }
}

void RoomTest::wait(double seconds) {
    // The small allowance keeps a clock that rounds to just under the end from costing one more
    // frame.
    const double end = d->time() + seconds - 1e-9;
    while (d->time() < end) {
        d->frames(1);
        noteBursts();
    }
}

bool RoomTest::waitIdle(const eng::Node* node, double limit) {
    const double end = d->time() + limit;
    while (node->getNumberOfRunningActions() != 0) {
        if (d->time() > end) return false;
        d->frames(1);
        noteBursts();
    }
    return true;
}

// The match is exact and is tested between frames, so a node that passes the point within a frame
// does not count. A node already there answers true without a frame.
bool RoomTest::reaches(const eng::Node* node, Vec2 point, double limit) {
    const double end = d->time() + limit;
    while (node->getPosition() != point) {
        if (d->time() > end) return false;
        d->frames(1);
        noteBursts();
    }
    return true;
}

double RoomTest::now() const {
    return d->time();
}

void RoomTest::down(Vec2 p, int finger) {
    d->down(p.x, p.y, finger);
    d->frames(1);
    noteBursts();
}

void RoomTest::move(Vec2 p, int finger) {
    d->move(p.x, p.y, finger);
    d->frames(1);
    noteBursts();
}

void RoomTest::up(Vec2 p, int finger) {
    d->up(p.x, p.y, finger);
    d->frames(1);
    noteBursts();
}

// With four steps the moves land at 0.25, 0.5, 0.75 and 1 of the way; with the down and the up the
// drag takes six frames.
void RoomTest::drag(Vec2 from, Vec2 to, int steps) {
    down(from);
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        move(from + (to - from) * f);
    }
    up(to);
}

void RoomTest::rub(Vec2 from, Vec2 to, int moves) {
    down(from);
    move(to);
    // Alternates between `to` and one point to its right, so successive moves differ while the
    // finger stays in place.
    for (int i = 0; i < moves; ++i) move(to + Vec2{static_cast<float>(i % 2), 0.f});
    up(to);
}

void RoomTest::tap(Vec2 p) {
    down(p);
    up(p);
}

std::vector<std::string> RoomTest::played() const {
    return d->effectFiles();
}

int RoomTest::playedCount(const std::string& file) const {
    const auto files = played();
    return static_cast<int>(std::count(files.begin(), files.end(), file));
}

void RoomTest::clearRecord() {
    d->clearEvents();
}

// Looks exactly two levels down and answers the first bar in child order, or null when there is
// none.
eng::ProgressBar* RoomTest::bar(setting_penal* panel) const {
    for (eng::Node* child : panel->getChildren()) {
        for (eng::Node* inner : child->getChildren()) {
            if (auto* b = dynamic_cast<eng::ProgressBar*>(inner)) return b;
        }
    }
    return nullptr;
}

Vec2 centre(const eng::Node* node) {
    return app_testing::centreOf(node);
}

}  // namespace house_testing
