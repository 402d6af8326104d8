// Timers as the game leans on them: when the first call comes, how long
// frames catch up, and what a callback may do to its own timer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/listeners.h"
#include "engine/motion/basic_actions.h"
#include "tests/engine/support.h"

namespace {

using eng::Director;
using testing_support::launchStage;
using testing_support::Probe;
using Frames = std::vector<std::uint64_t>;

Probe* addProbe(eng::Node* parent) {
    Probe* p = Probe::create();
    parent->addChild(p);
    return p;
}

// One frame of the given length, as a slow device would run it.
void longFrame(double dt) {
    // This calls the main loop directly with a length of the test's choosing, while the driver's
    // own frames last 1/60 s. It still counts as one frame.
    Director::instance().mainLoop(dt);
}

TEST(RepeatingTimer, FirstCallComesAfterOneIntervalAndLongFramesCatchUp) {
    // For each frame the table gives the number of calls expected within it. With an interval of
    // 0.5, a frame of 1.25 holds the calls due at 0.5 and 1.0 and leaves 0.25 over; 0.125 more
    // makes 0.375 and no call, and the next 0.125 reaches 0.5 and gives one. With 0.3, frames of
    // 0.25 leave remainders of 0.2, 0.15 and 0.1 after the three calls.
    struct Case {
        const char* what;
        float interval;
        std::vector<double> frameLengths;
        std::vector<std::size_t> callsPerFrame;
    } cases[] = {
        {"steady frames", 0.5f, {0.25, 0.25, 0.25, 0.25}, {0, 1, 0, 1}},
        {"one long frame holds two calls", 0.5f, {1.25, 0.125, 0.125}, {2, 0, 1}},
        {"remainders are kept", 0.3f, {0.25, 0.25, 0.25, 0.25}, {0, 1, 1, 1}},
        {"a frame of many intervals", 0.1f, {1.05}, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh stage for each case keeps the timers and leftover time of one case out of the
        // next.
        auto st = launchStage();
        Probe* p = addProbe(st.layer);
        p->schedule(&Probe::a, c.interval);
        std::vector<std::size_t> got;
        for (double dt : c.frameLengths) {
            const std::size_t before = p->count('a');
            longFrame(dt);
            got.push_back(p->count('a') - before);
        }
        EXPECT_EQ(got, c.callsPerFrame);
    }
}

TEST(RepeatingTimer, CallsLandOnWholeIntervalsAtSixtyFrames) {
    auto st = launchStage();
    Probe* p = addProbe(st.layer);
    const double t0 = st.d().time();
    p->schedule(&Probe::a, 0.5f);
    st.d().wait(2.0);
    ASSERT_EQ(p->count('a'), 4u);
    // The calls are due 0.5, 1.0, 1.5 and 2.0 seconds after the ask. The tolerance is far below
    // one frame, so a call that came a frame early or late would fail.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(p->calls[i].time - t0, 0.5 * (i + 1), 1e-4);
}

TEST(RepeatingTimer, ARepeatCountGivesThatManyCallsAfterTheFirst) {
    auto st = launchStage();
    Probe* p = addProbe(st.layer);
    // The arguments are interval, repeats and first delay. The delay of 0.5 s is 30 frames, so the
    // first call comes in frame 31; the two repeats follow 6 frames apart, in frames 37 and 43,
    // and then the timer is gone.
    p->schedule(&Probe::a, 0.1f, 2, 0.5f);
    st.d().wait(3.0);
    ASSERT_EQ(p->count('a'), 3u);
    EXPECT_EQ(p->calls[0].frame, 1u + 30);
    EXPECT_EQ(p->calls[2].frame, 1u + 30 + 12);
    EXPECT_FALSE(p->isScheduled(&Probe::a));
}

TEST(OneShot, AskingAgainWhileItWaitsMovesItAndAddsNone) {
    auto st = launchStage();
    Probe* p = addProbe(st.layer);
    p->scheduleOnce(&Probe::a, 1.0f);
    st.d().frames(30);
    p->scheduleOnce(&Probe::a, 1.0f);  // counted from now: 90 frames after the first ask
    // The second ask is made after frame 31, so its 60 frames end in frame 91. These 59 frames
    // stop at frame 90, long past frame 61, where the first ask would have fired had it been left
    // in place.
    st.d().frames(59);
    EXPECT_EQ(p->count('a'), 0u);
    st.d().frames(1);
    EXPECT_EQ(p->frames('a'), (Frames{1 + 90}));
    st.d().wait(3.0);
    EXPECT_EQ(p->count('a'), 1u);
}

TEST(OneShot, HeavyRetimingKeepsPushingItBack) {
    // A finger that keeps moving re-times its one-shot on every move.
    auto st = launchStage();
    Probe* p = addProbe(st.layer);
    // Every ask pushes the call 30 frames away and only one frame passes before the next ask. The
    // last ask is made after frame 100 and fires in frame 130, within the 30 frames run after the
    // loop.
    for (int i = 0; i < 100; ++i) {
        p->scheduleOnce(&Probe::a, 0.5f);
        st.d().frames(1);
    }
    EXPECT_EQ(p->count('a'), 0u);
    st.d().frames(30);
    EXPECT_EQ(p->count('a'), 1u);
    // A count of zero shows that the hundred asks left no stale timer entries behind.
    EXPECT_EQ(Director::instance().getScheduler().timerCount(), 0u);
}

// A zero delay still waits for the next frame, whatever part of a frame the ask comes from. An ask
// made in frame 2 therefore fires in frame 3, even when it comes from another timer's callback.
TEST(OneShot, ZeroDelayFiresInTheFrameAfterTheAsk) {
    using testing_support::Stage;
    // The stage has run frame 1; asks made between frames belong to frame 1.
    struct Case {
        const char* where;
        std::function<void(Stage&, Probe*)> ask;
        std::uint64_t firesIn;
    } cases[] = {
        {"between frames", [](Stage&, Probe* p) { p->scheduleOnce(&Probe::a, 0.f); }, 2},
        {"from a touch handler in frame 2",
         [](Stage& st, Probe* p) {
             auto* l = eng::TouchOneByOneListener::create();
             l->onTouchBegan = [p](eng::Touch*, eng::Event*) {
                 p->scheduleOnce(&Probe::a, 0.f);
                 return false;
             };
             Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
                 l, st.layer);
             st.d().down(5, 5);
         },
         3},
        {"from an action's first step in frame 2",
         [](Stage&, Probe* p) {
             p->runAction(eng::CallFunc::create([p] { p->scheduleOnce(&Probe::a, 0.f); }));
         },
         3},
        {"from another timer firing in frame 2",
         [](Stage&, Probe* p) {
             p->onB = [](Probe* self) { self->scheduleOnce(&Probe::a, 0.f); };
             p->scheduleOnce(&Probe::b, 0.f);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto st = launchStage();
        Probe* p = addProbe(st.layer);
        c.ask(st, p);
        st.d().frames(5);
        // Comparing the whole list also checks that the one-shot fired a single time within the
        // five frames.
        EXPECT_EQ(p->frames('a'), Frames{c.firesIn});
    }
}

TEST(TimerCallback, AOneShotThatAsksForItselfAgainStaysScheduled) {
    auto st = launchStage();
    Probe* p = addProbe(st.layer);
    p->onA = [](Probe* self) {
        // The count includes the call in progress, so the first and second calls ask again and the
        // third does not. That gives three calls, 30 frames apart.
        if (self->count('a') < 3) self->scheduleOnce(&Probe::a, 0.5f);
    };
    p->scheduleOnce(&Probe::a, 0.5f);
    st.d().wait(5.0);
    EXPECT_EQ(p->frames('a'), (Frames{31, 61, 91}));
}

// A callback changes timers while the scheduler is in the middle of firing one. Whatever it adds
// and removes again must leave no timer behind, neither for the firing callback nor for another
// one.
TEST(TimerCallback, ScheduleThenUnscheduleInTheSameCallbackLeavesNothing) {
    struct Case {
        const char* what;
        std::function<void(Probe*)> inCallback;
        bool repeating;
    } cases[] = {
        {"its own one-shot",
         [](Probe* s) {
             s->scheduleOnce(&Probe::a, 0.2f);
             s->unschedule(&Probe::a);
         },
         false},
        {"its own repeat",
         [](Probe* s) {
             s->schedule(&Probe::a, 0.2f);
             s->unschedule(&Probe::a);
         },
         true},
        {"another timer",
         [](Probe* s) {
             // Here the running repeat has to be stopped as well, or a would go on firing and the
             // count of one would not hold.
             s->schedule(&Probe::b, 0.2f);
             s->unschedule(&Probe::b);
             s->unschedule(&Probe::a);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = launchStage();
        Probe* p = addProbe(st.layer);
        p->onA = c.inCallback;
        if (c.repeating) {
            p->schedule(&Probe::a, 0.25f);
        } else {
            p->scheduleOnce(&Probe::a, 0.25f);
        }
        st.d().wait(3.0);
        EXPECT_EQ(p->count('a'), 1u);
        EXPECT_EQ(p->count('b'), 0u);
        EXPECT_FALSE(p->isScheduled(&Probe::a));
        EXPECT_FALSE(p->isScheduled(&Probe::b));
        EXPECT_EQ(Director::instance().getScheduler().timerCount(), 0u);
    }
}

TEST(TimerCallback, UnschedulingDuringCatchUpStopsAtOnce) {
    auto st = launchStage();
    Probe* p = addProbe(st.layer);
    p->onA = [](Probe* self) {
        if (self->count('a') == 3) self->unschedule(&Probe::a);
    };
    p->schedule(&Probe::a, 0.1f);
    // The frame has time for twenty calls, but the third one unschedules the timer. The catch-up
    // loop has to notice that between calls and drop the remaining seventeen.
    longFrame(2.0);  // twenty intervals in one frame
    EXPECT_EQ(p->count('a'), 3u);
    st.d().wait(1.0);
    EXPECT_EQ(p->count('a'), 3u);
}

// Without the wait, a timer that re-arms itself with no delay would fire five times inside the
// single long frame. Instead the long frame is frame 2 with one call, and frames 3 to 6 bring one
// call each.
TEST(TimerCallback, ARepeatRetimedFromItsOwnCallbackWaitsForALaterFrame) {
    auto st = launchStage();
    Probe* p = addProbe(st.layer);
    p->onA = [](Probe* self) {
        // Due at once again, but not within the frame that fired it.
        if (self->count('a') < 5) self->schedule(&Probe::a, 0.1f, eng::Node::kRepeatForever, 0.f);
    };
    p->schedule(&Probe::a, 0.1f);
    longFrame(0.1);
    EXPECT_EQ(p->count('a'), 1u);
    st.d().frames(4);
    EXPECT_EQ(p->frames('a'), (Frames{2, 3, 4, 5, 6}));
}

TEST(UnscheduleAll, StopsTimersAndUpdateButLeavesActionsRunning) {
    auto st = launchStage();
    Probe* p = addProbe(st.layer);
    p->schedule(&Probe::a, 0.1f);
    p->scheduleUpdate();
    p->runAction(eng::MoveBy::create(1.0f, {100, 0}));
    st.d().frames(10);
    p->unscheduleAllCallbacks();
    const std::size_t calls = p->calls.size();
    // Ten frames have already run, so this second takes the one-second move past its end, and the
    // position settles at the full 100.
    st.d().wait(1.0);
    EXPECT_EQ(p->calls.size(), calls);
    EXPECT_FLOAT_EQ(p->getPositionX(), 100.f);
    EXPECT_FALSE(p->isScheduled(&Probe::a));
}

TEST(UnscheduleAll, TouchesOnlyThatNode) {
    auto st = launchStage();
    Probe* p = addProbe(st.layer);
    Probe* other = addProbe(st.layer);
    p->schedule(&Probe::a, 0.1f);
    other->schedule(&Probe::a, 0.1f);
    other->scheduleUpdate();
    p->unscheduleAllCallbacks();
    st.d().wait(1.0);
    EXPECT_EQ(p->count('a'), 0u);
    // One second at 60 frames gives ten calls at 0.1 s and sixty updates, so the other node lost
    // nothing.
    EXPECT_EQ(other->count('a'), 10u);
    EXPECT_EQ(other->count('u'), 60u);
}

TEST(Paused, NoTimeIsCountedWhilePaused) {
    auto st = launchStage();
    Probe* p = addProbe(st.layer);
    p->scheduleOnce(&Probe::a, 1.0f);
    p->scheduleUpdate();
    st.d().frames(30);
    Director::instance().pause();
    // Ten seconds pass, far more than the one-shot's delay. The 30 frames run before the pause
    // still count, so it needs exactly 30 more after resume: 29 are too few and the next one fires
    // it.
    st.d().wait(10.0);
    EXPECT_EQ(p->count('a'), 0u);
    EXPECT_EQ(p->count('u'), 30u);
    Director::instance().resume();
    st.d().frames(29);
    EXPECT_EQ(p->count('a'), 0u);
    st.d().frames(1);
    EXPECT_EQ(p->count('a'), 1u);
}

TEST(NotRunning, ATimerOfANodeOutsideTheSceneWaitsUntilItIsAdded) {
    auto st = launchStage();
    Probe* p = Probe::create();
    // No parent holds the node while the frames run, so the test keeps its own reference until the
    // layer has taken the node.
    p->retain();
    p->scheduleOnce(&Probe::a, 0.5f);
    st.d().wait(2.0);
    EXPECT_EQ(p->count('a'), 0u);
    st.layer->addChild(p);
    p->release();
    // The two seconds spent outside the scene count for nothing: the full half second, 30 frames,
    // starts when the node is added.
    st.d().frames(29);
    EXPECT_EQ(p->count('a'), 0u);
    st.d().frames(1);
    EXPECT_EQ(p->count('a'), 1u);
}

}  // namespace
