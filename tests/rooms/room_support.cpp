#include "tests/rooms/room_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/globals.h"
#include "engine/runtime/director.h"
#include "engine/scene/particle_emitter.h"
#include "tests/app/app_support.h"

namespace room_testing {

OpenRoom openRoom(int level, eng::Scene* (*factory)(), std::int32_t* levelGlobal) {
    OpenRoom room;
    room.driver = app_testing::launchGame();
    // The launch resets the globals, so the level goes in afterwards.
    *(levelGlobal ? levelGlobal : &whichLevelSelected) = level;
    room.setUp = app_testing::showScene(*room.driver, factory);
    return room;
}

void RoomTest::SetUp() {
    if (app_testing::assetDir().empty()) GTEST_SKIP() << "the stand-in assets are not built";
}

void RoomTest::openAt(int level, eng::Scene* (*factory)(), std::int32_t* levelGlobal) {
    d.reset();
    OpenRoom room = openRoom(level, factory, levelGlobal);
    d = std::move(room.driver);
    setUp_ = room.setUp;
}

void RoomTest::at(double seconds) {
    app_testing::waitUntil(*d, setUp_ + seconds);
}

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
    room.driver->clearEvents();
    room.scene = factory();
    room.layer = app_testing::layerOf(room.scene);
    return room;
}

int playsStartingWith(const headless::Driver& d, const std::string& prefix) {
    int n = 0;
    for (const std::string& file : d.effectFiles()) {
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
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].name, "SelectionScreen");
    EXPECT_EQ(changes[0].fade, 0.5f);
    const auto& events = d.events();
    ASSERT_LT(mark, events.size());
    const auto stop = std::find_if(
        events.begin() + static_cast<long>(mark), events.end(), [](const headless::Event& e) {
            return e.type == headless::Event::Type::Effect && e.sound.op == "stopAll";
        });
    ASSERT_NE(stop, events.end());
    EXPECT_EQ(stop->frame, events[mark].frame);
    EXPECT_EQ(d.sceneName(), "SelectionScreen");
}

std::vector<const eng::Node*> nodesBelow(const eng::Node* root) {
    std::vector<const eng::Node*> out;
    if (!root) return out;
    for (const eng::Node* child : root->getChildren()) {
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
    for (const eng::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible() || n->getScaleX() == 0.f || n->getScaleY() == 0.f) return true;
    }
    const eng::Size2 size = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace({0, 0});
    const eng::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    const bool acrossX = std::max(a.x, b.x) > 0.f && std::min(a.x, b.x) < 768.f;
    const bool acrossY = std::max(a.y, b.y) > 0.f && std::min(a.y, b.y) < 1024.f;
    return !(acrossX && acrossY);
}

}  // namespace room_testing
