// Nodes removed while the engine is still working on them: the engine must
// not touch them after they are freed.
#include <gtest/gtest.h>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/input/listeners.h"
#include "engine/media/assets.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/scene/button.h"
#include "engine/sound/audio.h"
#include "tests/engine/support.h"
using namespace eng;
using testing_support::launchStage;
using testing_support::pictures;

TEST(Lifetime, ANodeRemovedByAnotherNodesActionIsNotTouchedAgain) {
    auto st = launchStage();
    Node* a = Node::create();
    st.layer->addChild(a);
    Node* b = Node::create();
    st.layer->addChild(b);
    st.d().frames(1);  // pool drained: a and b are held only by the layer
    a->runAction(CallFunc::create([b] { b->removeFromParent(); }));
    b->runAction(MoveBy::create(1.f, {100, 0}));
    st.d().frames(3);
    EXPECT_EQ(st.layer->getChildren().size(), 1u);
}

TEST(Lifetime, AButtonThatRemovesItsPanelFinishesItsCallback) {
    auto st = launchStage(pictures({"b.png"}));
    Node* panel = Node::create();
    st.layer->addChild(panel);
    Button* b = Button::create("b.png");
    b->setPosition(384, 512);
    panel->addChild(b);
    int calls = 0;
    std::string tail = "long enough to live on the heap, not in the small buffer";
    b->addTouchEventListener([panel, &calls, tail](Ref*, Button::TouchEventType t) {
        if (t != Button::TouchEventType::Ended) return;
        panel->removeFromParent();
        calls += static_cast<int>(tail.size() > 0);
    });
    st.d().frames(1);
    st.d().tap(384, 512);
    st.d().frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(st.layer->getChildren().empty());
}

// A launch that throws (a broken file, a failed allocation) leaves no
// observer of the engine pointing at the driver that was never made.
TEST(Lifetime, ADriverWhoseLaunchThrowsUnhooksTheEngine) {
    bool shutDown = false;
    static bool* flag = nullptr;
    flag = &shutDown;
    headless::Options o;
    o.shutdown = [] { *flag = true; };
    testing_support::setSceneBuilder([]() -> Scene* { throw std::runtime_error("broken"); });
    EXPECT_THROW(std::make_unique<headless::Driver>(&testing_support::testInitEntry, std::move(o)),
                 std::runtime_error);
    testing_support::setSceneBuilder(nullptr);
    EXPECT_TRUE(shutDown);
    // Each reaches the freed driver when its observers are left behind.
    logWarning("test", "after the failed launch");
    Assets::instance().reportMissing("after.png");
    EffectPlayer::instance().playEffect("after.mp3");
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);
    // And a driver made afterwards runs as usual.
    auto st = launchStage();
    EXPECT_TRUE(st.d().launched());
}
