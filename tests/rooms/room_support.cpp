/*
 * Drives a room inside the headless game and judges it from the driver's event record and the
 * scene tree. Opening a room launches a game, shows the scene and finds the celebration layer. The
 * gestures and frame-by-frame waits then step the driver and, after each step, copy newly added
 * emitters into bursts_. The back key checks remember an index into the event record and search
 * from there, so the record must not be cleared between the key press and the check.
 */
#include "tests/rooms/room_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/globals.h"
#include "app/kit/Particle.h"
#include "app/kit/setting_penal.h"
#include "engine/runtime/director.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "rooms/viewplay/ViewPlay.h"

namespace room_testing {

using eng::Vec2;

namespace {

bool isStopAll(const headless::Event& e) {
    return e.type == headless::Event::Type::Effect && e.sound.op == "stopAll";
}

bool isSceneChange(const headless::Event& e) {
    return e.type == headless::Event::Type::Scene;
}

// The index of the first event from `from` on that `is` picks; the number
// of events when none does.
std::size_t firstEventFrom(const headless::Driver& d, std::size_t from,
                           bool (*is)(const headless::Event&)) {
    // Returning the size for "none" lets callers compare two results directly: an event that never
    // came ranks after every recorded one.
    const auto& events = d.events();
    for (std::size_t i = from; i < events.size(); ++i) {
        if (is(events[i])) return i;
    }
    return events.size();
}

}  // namespace

void RoomTest::SetUp() {
    // The skip returns from this function only, so a derived SetUp has to ask IsSkipped() before
    // it opens a room.
    if (app_testing::assetDir().empty()) GTEST_SKIP() << "the stand-in assets are not built";
}

void RoomTest::TearDown() {
    // Gives back the retain taken in open, before the driver's end resets the engine.
    if (particle) particle->release();
    particle = nullptr;
    d.reset();
}

void RoomTest::open(eng::Scene* (*factory)(), int level, std::int32_t* levelGlobal) {
    if (particle) particle->release();
    particle = nullptr;
    bursts_.clear();
    // Assigning the new launch alone would start the second game before the first driver is
    // destroyed, hence the separate reset.
    d.reset();
    d = app_testing::launchGame();
    // The launch resets the globals, so the level goes in afterwards.
    *(levelGlobal ? levelGlobal : &whichLevelSelected) = level;
    setUp_ = app_testing::showScene(*d, factory);
    for (eng::Node* child : layer()->getChildren()) {
        if (auto* p = dynamic_cast<Particle*>(child)) particle = p;
    }
    if (!particle) {
        // A missing celebration layer is accepted unless the room is a ViewPlay. The assertion
        // leaves open only; the calling test runs on.
        ASSERT_EQ(dynamic_cast<ViewPlay*>(layer()), nullptr)
            << "a panel room has its celebration layer";
        return;
    }
    // Held, so the bursts can still be read once a test has left the room.
    particle->retain();
}

eng::Node* RoomTest::layer() const {
    return app_testing::layerOf(d->scene());
}

void RoomTest::noteBursts() {
    if (!particle) return;
    const auto& kids = particle->getChildren();
    // The number of bursts noted so far doubles as the index of the first child not yet looked at.
    // This relies on the layer holding nothing but emitters and keeping them in the order they
    // were added.
    for (std::size_t i = bursts_.size(); i < kids.size(); ++i) {
        if (auto* p = dynamic_cast<eng::ParticleEmitter*>(kids[i])) {
            bursts_.push_back({p->getFile(), p->getPosition(), d->time()});
        }
    }
}

void RoomTest::at(double seconds) {
    // Bursts are not noted during this run; the next gesture or wait picks them up and stamps them
    // with its own, later time.
    app_testing::waitUntil(*d, setUp_ + seconds);
}

void RoomTest::wait(double seconds) {
    // The small slack absorbs rounding in the summed frame times: on frames of 0.05 s, a wait of
    // 1.0 s stays at 20 frames instead of slipping to 21.
    const double end = d->time() + seconds - 1e-9;
    while (d->time() < end) {
        d->frames(1);
        noteBursts();
    }
}

bool RoomTest::waitIdle(const eng::Node* node, double limit) {
    const double end = d->time() + limit;
    // Tested before any frame, so a node already at rest costs no time. The node is read after
    // every frame and must outlive the wait.
    while (node->getNumberOfRunningActions() != 0) {
        if (d->time() > end) return false;
        d->frames(1);
        noteBursts();
    }
    return true;
}

bool RoomTest::reaches(const eng::Node* node, Vec2 point, double limit) {
    const double end = d->time() + limit;
    // The comparison is exact and made once a frame, so a node that passes the point between two
    // frames is not noticed.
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
    // The frame lets the room act on the touch before its bursts are looked for.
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

void RoomTest::drag(Vec2 from, Vec2 to, int steps) {
    down(from);
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps f is 0.25, 0.5, 0.75 and 1, so the finger is already at the target when it
        // lifts. With 0 steps there is no move at all.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        move(from + (to - from) * f);
    }
    up(to);
}

void RoomTest::rub(Vec2 from, Vec2 to, int moves) {
    down(from);
    move(to);
    // The x offset alternates 0, 1, 0, 1, so the first of these moves repeats the point just
    // reached.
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

eng::ProgressBar* RoomTest::bar(setting_penal* panel) const {
    // Looks exactly two levels down, at the children of the panel's children, and takes the first
    // bar found.
    for (eng::Node* child : panel->getChildren()) {
        for (eng::Node* inner : child->getChildren()) {
            if (auto* b = dynamic_cast<eng::ProgressBar*>(inner)) return b;
        }
    }
    return nullptr;
}

void RoomTest::backKeyDoes(BackKey what, const std::function<void()>& meanwhile) {
    const std::string scene = d->sceneName();
    // Kept for comparing addresses only and never dereferenced, as the room may be destroyed by
    // then.
    const eng::Node* room = layer();
    const int popup = open_check;
    // The index the next event will get, so events()[mark] is the first one recorded from the key
    // press on.
    const std::size_t mark = d->events().size();
    d->backKey();
    if (meanwhile) meanwhile();
    // The room may be gone once the fade is over: only the driver is asked.
    d->wait(1.0);
    if (what == BackKey::Leaves) {
        expectLeftForTheWorldScreen(*d, mark);
        EXPECT_LT(firstEventFrom(*d, mark, isStopAll), firstEventFrom(*d, mark, isSceneChange))
            << "every effect stops before the change of scene";
        EXPECT_EQ(open_check, 0);
        return;
    }
    EXPECT_TRUE(sceneChangesFrom(*d, mark).empty());
    EXPECT_EQ(d->sceneName(), scene);
    EXPECT_EQ(layer(), room) << "the same room, not a new one";
    EXPECT_EQ(open_check, popup);
    const std::size_t stop = firstEventFrom(*d, mark, isStopAll);
    if (what == BackKey::DoesNothing) {
        EXPECT_EQ(stop, d->events().size()) << "no effect is stopped";
        return;
    }
    // Must hold before indexing; since stop is never below mark, it covers both lookups on the
    // next line.
    ASSERT_LT(stop, d->events().size()) << "every effect is stopped";
    EXPECT_EQ(d->events()[stop].frame, d->events()[mark].frame) << "on the key's own frame";
}

// Keeps the interval found, not a fixed default, so nested instances restore each other's values
// in turn.
QuickFrames::QuickFrames(double seconds)
    : saved_(eng::Director::instance().getAnimationInterval()) {
    eng::Director::instance().setAnimationInterval(seconds);
}

QuickFrames::~QuickFrames() {
    eng::Director::instance().setAnimationInterval(saved_);
}

BuiltRoom buildRoom(std::int32_t& levelGlobal, int level, eng::Scene* (*factory)()) {
    BuiltRoom room;
    room.driver = app_testing::launchGame();
    levelGlobal = level;
    // Drops the launch's own events, leaving those the factory causes.
    room.driver->clearEvents();
    room.scene = factory();
    room.layer = app_testing::layerOf(room.scene);
    return room;
}

int playsStartingWith(const headless::Driver& d, const std::string& prefix) {
    int n = 0;
    for (const std::string& file : d.effectFiles()) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; an empty prefix counts every file.
        if (file.rfind(prefix, 0) == 0) ++n;
    }
    return n;
}

std::vector<headless::Event> sceneChangesFrom(const headless::Driver& d, std::size_t from) {
    std::vector<headless::Event> out;
    const auto& events = d.events();
    for (std::size_t i = from; i < events.size(); ++i) {
        if (events[i].type == headless::Event::Type::Scene) out.push_back(events[i]);
    }
    return out;
}

void expectLeftForTheWorldScreen(const headless::Driver& d, std::size_t mark) {
    const auto changes = sceneChangesFrom(d, mark);
    // Stops here on zero or several changes, which also guards the reads of changes[0].
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].name, "SelectionScreen");
    EXPECT_EQ(changes[0].fade, 0.5f);
    const auto& events = d.events();
    ASSERT_LT(mark, events.size());
    const std::size_t stop = firstEventFrom(d, mark, isStopAll);
    ASSERT_LT(stop, events.size());
    EXPECT_EQ(events[stop].frame, events[mark].frame);
    EXPECT_EQ(d.sceneName(), "SelectionScreen");
}

std::vector<const eng::Node*> nodesBelow(const eng::Node* root) {
    std::vector<const eng::Node*> out;
    if (!root) return out;
    for (const eng::Node* child : root->getChildren()) {
        // Each child comes just before its own subtree: a root with A (holding A1) and B gives A,
        // A1, B.
        out.push_back(child);
        const auto below = nodesBelow(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

std::vector<const eng::ParticleEmitter*> burstsOf(const headless::Driver& d,
                                                  const std::string& file) {
    std::vector<const eng::ParticleEmitter*> out;
    for (const eng::Node* n : nodesBelow(d.scene())) {
        auto* p = dynamic_cast<const eng::ParticleEmitter*>(n);
        if (p && p->getFile() == file) out.push_back(p);
    }
    return out;
}

bool outOfSight(const eng::Node* node) {
    // Starts at the node itself and climbs to the root, since one hidden or zero-scaled ancestor
    // is enough.
    for (const eng::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible() || n->getScaleX() == 0.f || n->getScaleY() == 0.f) return true;
    }
    const eng::Size2 size = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace({0, 0});
    const eng::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    // Min and max allow for a mirrored node, whose corners swap sides. The comparisons are strict,
    // so a node whose left edge is at 768 counts as outside.
    const bool acrossX = std::max(a.x, b.x) > 0.f && std::min(a.x, b.x) < 768.f;
    const bool acrossY = std::max(a.y, b.y) > 0.f && std::min(a.y, b.y) < 1024.f;
    return !(acrossX && acrossY);
}

}  // namespace room_testing
