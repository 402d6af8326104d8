// Scene changes as the child sees them: when a new scene takes over, what a
// fade shows, and what input does meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/listeners.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/scene/sprite.h"
#include "tests/engine/support.h"

namespace {

using namespace eng;
using testing_support::launchStage;
using testing_support::pictures;
using testing_support::Probe;
using testing_support::sceneWithLayer;
using Log = std::vector<std::string>;

// A node that tells when it is freed.
class Watched : public Node {
  public:
    // The flag must outlive the node, because the destructor writes through this pointer whenever
    // the last reference goes. A null pointer is allowed and means nobody is told.
    static Watched* create(bool* gone) {
        Watched* w = makeNode<Watched>();
        w->gone_ = gone;
        return w;
    }
    ~Watched() override {
        if (gone_) *gone_ = true;
    }

  private:
    bool* gone_ = nullptr;
};

Director& director() {
    return Director::instance();
}
EventDispatcher& dispatcher() {
    return director().getEventDispatcher();
}

// A scene with a named layer holding a watched node and a sprite of `picture`.
struct Built {
    // Plain pointers that keep nothing alive. The sprite stays null when the scene was built
    // without a picture.
    Scene* scene = nullptr;
    Layer* layer = nullptr;
    Sprite* sprite = nullptr;
};
// The scene comes back held by the pending pool alone, so the caller must hand it to the director
// or retain it before the next frame ends, or it is freed along with its nodes.
Built buildScene(const char* name, bool* gone, const std::string& picture = "") {
    Built b;
    b.scene = sceneWithLayer(&b.layer, name);
    b.layer->addChild(Watched::create(gone));
    if (!picture.empty()) {
        b.sprite = Sprite::create(picture);
        b.sprite->setPosition(384, 512);
        b.layer->addChild(b.sprite);
    }
    return b;
}

// The callbacks keep a reference to the log, which must outlive the listener, but their own copy
// of the name.
void logTouches(Node* node, const std::string& name, Log& log) {
    auto* l = TouchOneByOneListener::create();
    l->onTouchBegan = [&log, name](Touch*, Event*) {
        log.push_back(name + " began");
        // Claiming the touch is what makes its later moves and its end come to this listener.
        return true;
    };
    l->onTouchMoved = [&log, name](Touch*, Event*) { log.push_back(name + " moved"); };
    l->onTouchEnded = [&log, name](Touch*, Event*) { log.push_back(name + " ended"); };
    dispatcher().addEventListenerWithSceneGraphPriority(l, node);
}

bool draws(const DrawList& list, const Node* source) {
    for (const DrawCommand& c : list.commands) {
        // Commands are matched by the address of the node that made them, so a node that drew
        // nothing this frame is not found.
        if (c.source == source) return true;
    }
    return false;
}

// The fade overlay's darkness, or -1 when there is none.
float fadeOf(const DrawList& list) {
    for (const DrawCommand& c : list.commands) {
        if (c.kind == DrawCommand::Kind::Fade) return c.fade;
    }
    // A negative value keeps a missing overlay apart from one whose darkness is 0; callers test
    // for fade >= 0.
    return -1.f;
}

TEST(Replace, TakesEffectAfterTheHandlerAndTheOldSceneGoesAfterTheSwitch) {
    bool oldGone = false, nextGone = false;
    auto st = launchStage();
    Scene* old = st.d().scene();
    Node* oldChild = Node::create();
    st.layer->addChild(oldChild);
    st.layer->addChild(Watched::create(&oldGone));
    Probe* probe = Probe::create();
    st.layer->addChild(probe);
    // A repeating timer on the old scene gives the timer count below something to lose.
    probe->schedule(&Probe::a, 0.1f);

    // No retain is needed: the handler hands the scene to the director during the very next frame,
    // before the pool that holds it is emptied.
    Built next = buildScene("Next", &nextGone);
    Scene* seenInHandler = nullptr;
    auto* l = TouchOneByOneListener::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        director().replaceScene(next.scene);
        // The handler goes on with the old scene's nodes.
        oldChild->setPosition(5, 5);
        // The request only notes the next scene. The old one must still be running here, or the
        // rest of the handler would work on freed nodes.
        seenInHandler = director().getRunningScene();
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, st.layer);

    st.d().down(10, 10);
    st.d().frames(1);
    EXPECT_EQ(seenInHandler, old);
    // One frame covers the touch, the switch and the freeing of the old scene, in that order.
    EXPECT_EQ(st.d().scene(), next.scene);
    EXPECT_EQ(st.d().sceneName(), "Next");
    EXPECT_TRUE(oldGone);
    EXPECT_FALSE(nextGone);
    // Its timers and listeners went with it.
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST(Replace, FromATimerTakesEffectInTheSameFrame) {
    bool gone = false;
    auto st = launchStage();
    Built next = buildScene("Next", &gone);
    // Keeps the scene alive whether or not the switch happens, so the test never compares against
    // a freed one. The release at the end gives this reference back.
    next.scene->retain();
    Probe* probe = Probe::create();
    st.layer->addChild(probe);
    probe->onA = [&](Probe*) { director().replaceScene(next.scene); };
    // A delay of 0 makes the timer due in the next frame, so the single frame below has to run
    // both the timer and the switch.
    probe->scheduleOnce(&Probe::a, 0.f);
    st.d().frames(1);
    EXPECT_EQ(st.d().scene(), next.scene);
    next.scene->release();
}

TEST(Replace, TheLastRequestBeforeASwitchPointWins) {
    bool schoolGone = false, shopGone = false;
    auto st = launchStage();
    auto* l = TouchOneByOneListener::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        // Both requests come from one handler, with no switch point between them, so the second
        // takes the place of the first and Shop is never entered.
        director().replaceScene(buildScene("Shop", &shopGone).scene);
        director().replaceScene(buildScene("School", &schoolGone).scene);
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, st.layer);
    st.d().down(10, 10);
    st.d().frames(1);
    EXPECT_EQ(st.d().sceneName(), "School");
    EXPECT_TRUE(shopGone);  // the overridden scene is freed with the pending pool
    EXPECT_FALSE(schoolGone);
    std::vector<std::string> changes;
    for (const headless::Event& e : st.d().events()) {
        if (e.type == headless::Event::Type::Scene) changes.push_back(e.name);
    }
    // TestLayer is the launch scene. Shop is missing from the record because a scene that was
    // merely requested makes no event.
    EXPECT_EQ(changes, (std::vector<std::string>{"TestLayer", "School"}));
}

// Starts with an old scene on show and a next scene that waits with one reference held by the
// fixture. That reference is given up once, either in fadeToNext() or, when a test never fades, in
// TearDown().
class FadeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        st_ = launchStage(pictures({"old.png", "new.png"}));
        oldSprite_ = Sprite::create("old.png");
        oldSprite_->setPosition(100, 100);
        st_.layer->addChild(oldSprite_);
        st_.layer->addChild(Watched::create(&oldGone_));
        next_ = buildScene("Next", &nextGone_, "new.png");
        next_.scene->retain();  // kept until the test hands it over
    }
    void TearDown() override {
        if (!handedOver_) next_.scene->release();
    }
    // Call it at most once per test, since it gives away the fixture's single reference. The
    // request comes before the release: after a few frames the pool no longer holds the scene, and
    // releasing first would free it.
    void fadeToNext(float seconds) {
        director().replaceScene(next_.scene, seconds);
        next_.scene->release();
        handedOver_ = true;
    }
    bool handedOver_ = false;
    // The flags outlive the stage, whose end frees the scenes that set them.
    bool oldGone_ = false, nextGone_ = false, thirdGone_ = false, fourthGone_ = false;
    testing_support::Stage st_;
    Sprite* oldSprite_ = nullptr;
    Built next_;
};

TEST_F(FadeTest, OldSceneFrozenAndDrawnInTheFirstHalfNewSceneInTheSecond) {
    // The old scene needs a moving sprite and a running timer, or standing still during the fade
    // would prove nothing.
    oldSprite_->runAction(RepeatForever::create(MoveBy::create(1.f, {100, 0})));
    Probe* probe = Probe::create();
    st_.layer->addChild(probe);
    probe->schedule(&Probe::a, 0.1f);
    // Six frames are 0.1 s, enough for the sprite to have left its starting place before the fade
    // freezes it.
    st_.d().frames(6);
    const float frozenX = oldSprite_->getPositionX();
    const std::size_t frozenCalls = probe->count('a');

    fadeToNext(1.0f);
    const double start = st_.d().time();
    // A value of -1 means the moment has not been seen yet.
    double lastOld = -1, firstNew = -1, end = -1;
    float previousFade = 0;
    // Eighty frames are about 1.33 s and outlast the 1 s fade. Each frame falls into one of three
    // groups: the old sprite is drawn, just the overlay is left over the new scene, or the overlay
    // is gone.
    for (int i = 0; i < 80; ++i) {
        st_.d().frames(1);
        const DrawList& list = st_.d().renderer().last;
        const double t = st_.d().time() - start;
        const float fade = fadeOf(list);
        if (draws(list, oldSprite_)) {
            lastOld = t;
            EXPECT_FALSE(draws(list, next_.sprite));
            // The previous value starts at 0, so a first half without an overlay, reported as -1,
            // fails here as well.
            EXPECT_GE(fade, previousFade);  // going dark
            EXPECT_EQ(oldSprite_->getPositionX(), frozenX);
            EXPECT_EQ(probe->count('a'), frozenCalls);
        } else if (fade >= 0) {
            if (firstNew < 0) firstNew = t;
            EXPECT_TRUE(draws(list, next_.sprite));
            EXPECT_TRUE(next_.sprite->isRunning());  // it entered at the start
        } else if (end < 0) {
            end = t;
            EXPECT_TRUE(draws(list, next_.sprite));
        }
        if (fade >= 0) previousFade = fade;
    }
    // The tolerance is a little more than one frame, 1/60 s or about 0.017 s, because times are
    // seen only at frame ends.
    EXPECT_NEAR(lastOld, 0.5, 0.02);
    EXPECT_NEAR(firstNew, 0.5, 0.02);
    EXPECT_NEAR(end, 1.0, 0.02);
    EXPECT_TRUE(oldGone_);
    EXPECT_FALSE(director().isFading());
}

TEST_F(FadeTest, FadeDarknessRisesToBlackAtHalfTimeAndClearsAtTheEnd) {
    fadeToNext(1.0f);
    const double start = st_.d().time();
    // Darkness rises in a straight line to 1 at half time and falls back the same way. At 0.45 s
    // it is 2 * 0.45 = 0.9, and at 0.95 s it is 2 * (1 - 0.95) = 0.1.
    struct Sample {
        double at;
        float fade;
    } samples[] = {{0.25, 0.5f}, {0.45, 0.9f}, {0.75, 0.5f}, {0.95, 0.1f}};
    // Runs frames up to the sample's time. The small margin keeps rounding in the summed frame
    // times from costing an extra frame.
    for (const Sample& s : samples) {
        while (st_.d().time() - start < s.at - 1e-6) st_.d().frames(1);
        // One frame changes the darkness by 2 / 60, about 0.033, so the tolerance allows for being
        // one frame off.
        EXPECT_NEAR(fadeOf(st_.d().renderer().last), s.fade, 0.04f) << "at " << s.at;
    }
}

TEST_F(FadeTest, InputIsBlockedAndEarlierTouchesGetNoMoreEvents) {
    Log log;
    logTouches(st_.layer, "old", log);
    // The new scene's listener is in place before the scene is shown, so a touch that leaked
    // through during the fade would appear in the log.
    logTouches(next_.layer, "new", log);
    st_.d().down(10, 10);  // begins on the old scene
    st_.d().frames(1);
    fadeToNext(1.0f);
    st_.d().frames(1);
    st_.d().move(20, 20);
    st_.d().frames(1);
    st_.d().down(30, 30, 1);  // a second finger during the fade
    st_.d().backKey();
    st_.d().wait(1.2);
    ASSERT_FALSE(director().isFading());
    // The fade is over and input is open again, but the first finger began on the scene that is
    // gone and the second was pressed while input was blocked. Neither may reach the new scene as
    // a move or an end.
    st_.d().move(25, 25);
    st_.d().up(25, 25);
    st_.d().up(30, 30, 1);
    st_.d().frames(2);
    EXPECT_EQ(log, Log{"old began"});
    // A fresh touch shows that the new scene does listen, so the silence before it was not a dead
    // listener.
    st_.d().tap(40, 40);
    EXPECT_EQ(log, (Log{"old began", "new began", "new ended"}));
}

// A change of scene asked for from input (the back key) takes effect at the
// frame's switch point; touches queued behind the request in the same frame
// reach neither the scene being left nor the new one.
TEST_F(FadeTest, InputBehindAReplaceRequestIsDropped) {
    Log log;
    logTouches(st_.layer, "old", log);
    logTouches(next_.layer, "new", log);
    auto* keys = KeyboardListener::create();
    // The scene change is asked for from inside input handling, while the touch queued after the
    // key is still waiting in the same frame.
    keys->onKeyReleased = [this](int, Event*) { fadeToNext(1.0f); };
    dispatcher().addEventListenerWithSceneGraphPriority(keys, st_.layer);
    st_.d().backKey();
    st_.d().down(10, 10);
    st_.d().frames(1);
    // The lift arrives during the fade and has no claimed touch to belong to.
    st_.d().up(10, 10);
    st_.d().wait(1.2);
    EXPECT_EQ(director().getRunningScene(), next_.scene);
    EXPECT_EQ(log, Log{});
    st_.d().tap(40, 40);
    EXPECT_EQ(log, (Log{"new began", "new ended"}));
}

TEST_F(FadeTest, RequestsDuringAFadeAreAppliedAfterIt) {
    fadeToNext(1.0f);
    st_.d().frames(10);
    // Neither scene is retained here. The waiting request keeps Fourth alive across frames, while
    // Third loses its hold when the second call replaces it.
    director().replaceScene(buildScene("Third", &thirdGone_).scene);
    director().replaceScene(buildScene("Fourth", &fourthGone_).scene);
    st_.d().frames(10);
    // Twenty frames are a third of a second, when the old scene is still the one drawn, yet the
    // running scene is already the new one.
    EXPECT_EQ(st_.d().sceneName(), "Next");
    // This takes the time to about 1.33 s, past the end of the fade, where the waiting request is
    // applied. It was made without a duration, so Next is gone at once.
    st_.d().wait(1.0);
    EXPECT_EQ(st_.d().sceneName(), "Fourth");
    EXPECT_TRUE(thirdGone_);
    EXPECT_TRUE(nextGone_);
    EXPECT_FALSE(fourthGone_);
}

TEST_F(FadeTest, TheFrozenOldSceneAndTheWaitingRequestCanBeAskedFor) {
    Scene* old = director().getRunningScene();
    EXPECT_EQ(director().getFadingOutScene(), nullptr);
    fadeToNext(1.0f);
    EXPECT_EQ(director().getPendingScene(), next_.scene);
    st_.d().frames(1);
    EXPECT_EQ(director().getPendingScene(), nullptr);
    EXPECT_EQ(director().getFadingOutScene(), old);
    Scene* third = buildScene("Third", &thirdGone_).scene;
    director().replaceScene(third);
    EXPECT_EQ(director().getPendingScene(), third);
    // One frame and half a second lead just past the middle, where the old scene is let go while
    // the fade still runs. The second half second leads past its end.
    st_.d().wait(0.5);
    EXPECT_EQ(director().getFadingOutScene(), nullptr);
    EXPECT_EQ(director().getPendingScene(), third) << "held until the fade ends";
    st_.d().wait(0.5);
    EXPECT_EQ(director().getPendingScene(), nullptr);
    EXPECT_EQ(director().getRunningScene(), third);
}

// A timer's hand-over asks whether its node is settled: only in the running
// scene, and only while no change of scene is asked for or fading.
TEST_F(FadeTest, ANodeIsSettledOnlyInTheRunningSceneWithNoChangeUnderWay) {
    EXPECT_TRUE(director().isSettled(oldSprite_));
    EXPECT_FALSE(director().isSettled(next_.sprite)) << "a scene not yet shown";
    fadeToNext(1.0f);
    EXPECT_FALSE(director().isSettled(oldSprite_)) << "a change asked for";
    st_.d().frames(1);
    EXPECT_FALSE(director().isSettled(oldSprite_)) << "the scene being left";
    // About 0.62 s in, the new scene is on show but the overlay has not cleared. Another 0.5 s
    // passes the end at 1 s.
    st_.d().wait(0.6);
    EXPECT_FALSE(director().isSettled(next_.sprite)) << "the new scene still fading in";
    st_.d().wait(0.5);
    EXPECT_TRUE(director().isSettled(next_.sprite));
}

TEST_F(FadeTest, AFadeStandsStillWhilePaused) {
    fadeToNext(1.0f);
    st_.d().frames(10);
    director().pause();
    const float fade = fadeOf(st_.d().renderer().last);
    // Five times the length of the fade passes, so a fade that still counted time would have
    // ended. Exact equality is right below because the darkness must not move at all.
    st_.d().wait(5.0);
    EXPECT_TRUE(director().isFading());
    EXPECT_EQ(fadeOf(st_.d().renderer().last), fade);
    director().resume();
    // About 0.17 s was done before the pause, so one more second is enough to finish.
    st_.d().wait(1.0);
    EXPECT_FALSE(director().isFading());
}

TEST(Pause, IsIdempotentAndDrawingGoesOn) {
    auto st = launchStage();
    director().pause();
    director().pause();
    st.d().frames(3);
    director().resume();
    director().resume();
    std::vector<headless::Event::Type> seen;
    for (const headless::Event& e : st.d().events()) {
        if (e.type == headless::Event::Type::Pause || e.type == headless::Event::Type::Resume) {
            seen.push_back(e.type);
        }
    }
    // The second pause and the second resume change nothing and so leave no event.
    EXPECT_EQ(seen, (std::vector<headless::Event::Type>{headless::Event::Type::Pause,
                                                        headless::Event::Type::Resume}));
    // Three frames were drawn while paused; the fourth is the one drawn at launch.
    EXPECT_EQ(st.d().renderer().frames, 4u);
}

TEST(FrameLoop, StoppedLoopHasNoFramesAndTheStoppedTimeIsLeftOut) {
    auto st = launchStage();
    Probe* p = Probe::create();
    st.layer->addChild(p);
    p->scheduleOnce(&Probe::a, 0.5f);
    p->scheduleUpdate();
    // Twenty frames are about 0.33 s of the timer's 0.5 s.
    st.d().frames(20);
    const double t = st.d().time();
    const std::uint64_t drawn = st.d().renderer().frames;

    st.d().background();
    st.d().wait(60.0);
    EXPECT_EQ(st.d().renderer().frames, drawn);
    EXPECT_EQ(p->count('u'), 20u);
    st.d().foreground();
    // If the 60 s in the background counted, the timer would fire in this frame. Time moves on by
    // a single step instead, to 0.35 s, and nine more frames reach 0.5 s.
    st.d().frames(1);
    EXPECT_NEAR(st.d().time() - t, 1.0 / 60, 1e-9);
    EXPECT_EQ(p->count('a'), 0u);
    st.d().frames(9);
    EXPECT_EQ(p->count('a'), 1u);
}

TEST(PendingPool, WhatNobodyTookIsFreedWhenTheFrameEnds) {
    bool thrownAway = false, kept = false;
    auto st = launchStage();
    // Without a parent the node lives on the pool's reference alone. It can be used freely until
    // the frame ends, which is when the pool lets go of it.
    Watched* widget = Watched::create(&thrownAway);  // a throwaway web-view stand-in
    widget->setAnchorPoint({0.5f, 0.5f});
    widget->setContentSize({320, 50});
    st.layer->addChild(Watched::create(&kept));
    EXPECT_FALSE(thrownAway);
    st.d().frames(1);
    EXPECT_TRUE(thrownAway);
    EXPECT_FALSE(kept);
}

class NamedApp : public Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Building an application makes it the shared one. A destructor may clear the shared pointer only
// while it still points at the object being destroyed, or resetting the first here would leave
// none shared.
TEST(SharedApplication, TheOldObjectsDestructorLeavesTheNewOneShared) {
    auto first = std::make_unique<NamedApp>();
    EXPECT_EQ(Application::getInstance(), first.get());
    auto second = std::make_unique<NamedApp>();  // built before the old one goes
    first.reset();
    EXPECT_EQ(Application::getInstance(), second.get());
    second.reset();
    EXPECT_EQ(Application::getInstance(), nullptr);
}

}  // namespace
