// The shared set-up of the screens and rooms: their touch listeners, bound
// phase by phase, and their left-to-right bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/screen_parts.h"
#include "engine/input/touch.h"
#include "engine/media/asset_source.h"
#include "engine/scene/progress_bar.h"
#include "tests/engine/support.h"

namespace {

using namespace eng;
using Lines = std::vector<std::string>;

// A handler for all-at-once listeners that notes the phase.
screen_parts::TouchesHandler noting(Lines* log, const char* phase) {
    // The handler keeps the bare pointers, so the log has to outlive every touch sent to the
    // listener. The number noted is how many touches came in that one call, so one finger gives
    // "began 1".
    return [log, phase](const std::vector<Touch*>& touches, Event*) {
        log->push_back(std::string(phase) + " " + std::to_string(touches.size()));
    };
}

// One finger down, moved a little, then lifted or cancelled; a frame each.
void slide(headless::Driver& d, bool cancel) {
    d.down(300, 400);
    d.frames(1);
    d.move(320, 420);
    d.frames(1);
    if (cancel) {
        d.cancel(320, 420);
    } else {
        d.up(320, 420);
    }
    // This last frame lets the lift or cancel be handled before the caller compares its logs.
    d.frames(1);
}

TEST(ListenAllAtOnce, EachPhaseReachesItsHandlerAndACancelReachesEndedOnlyWhenAskedFor) {
    struct Case {
        const char* what;
        // Makes a difference only when the finger is cancelled: both lifted cases expect the same
        // three lines whichever way it is set.
        bool cancelledAsEnded;
        bool cancel;  // the finger is cancelled rather than lifted
        Lines heard;
    } cases[] = {
        {"lifted", false, false, {"began 1", "moved 1", "ended 1"}},
        {"lifted, cancels as ends", true, false, {"began 1", "moved 1", "ended 1"}},
        {"cancelled, cancels as ends", true, true, {"began 1", "moved 1", "ended 1"}},
        {"cancelled", false, true, {"began 1", "moved 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = testing_support::launchStage();
        Lines heard;
        screen_parts::listenAllAtOnce(st.layer, noting(&heard, "began"), noting(&heard, "moved"),
                                      noting(&heard, "ended"), c.cancelledAsEnded);
        slide(st.d(), c.cancel);
        // Comparing whole lists also fails on an extra, repeated or misordered call, so the last
        // case proves that a cancel leaves "ended" out.
        EXPECT_EQ(heard, c.heard);
    }
}

TEST(ListenOneByOne, AClaimedTouchGoesOnToItsHandlersAndIsKeptFromBelowOnlyWhenSwallowed) {
    struct Case {
        const char* what;
        bool swallow;
        bool claim;
        Lines above, below;
    } cases[] = {
        {"claimed and swallowed", true, true, {"began", "moved", "ended"}, {}},
        {"claimed, not swallowed",
         false,
         true,
         {"began", "moved", "ended"},
         {"began 1", "moved 1", "ended 1"}},
        {"not claimed", true, false, {"began"}, {"began 1", "moved 1", "ended 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = testing_support::launchStage();
        Lines above, below;
        // The lower listener treats no cancel as an end, which has no effect here since the finger
        // is lifted in every case.
        screen_parts::listenAllAtOnce(st.layer, noting(&below, "began"), noting(&below, "moved"),
                                      noting(&below, "ended"), false);
        Layer* top = Layer::create();
        // Top sits over the layer, so its listener is asked first and can keep the touch from the
        // one below.
        st.layer->addChild(top, 1);
        screen_parts::listenOneByOne(
            top, c.swallow,
            [&above, claim = c.claim](Touch*, Event*) {
                // Noted before the answer is given, so an unclaimed touch still leaves "began"
                // above, but no "moved" or "ended".
                above.push_back("began");
                return claim;
            },
            [&above](Touch*, Event*) { above.push_back("moved"); },
            [&above](Touch*, Event*) { above.push_back("ended"); });
        slide(st.d(), false);
        EXPECT_EQ(above, c.above);
        EXPECT_EQ(below, c.below);
    }
}

TEST(LeftToRightBar, FillsFromItsLeftEdgeByItsPercentage) {
    for (float percent : {0.f, 25.f, 100.f}) {
        SCOPED_TRACE(percent);
        auto src = std::make_unique<MemoryAssetSource>();
        // At 100 wide, one percent is one unit of x, so 25 percent should end at x = 25 and the
        // percentage can serve as the expected right edge.
        src->addPicture("bar.png", {100, 20});
        auto st = testing_support::launchStage(std::move(src));
        ProgressBar* bar = screen_parts::leftToRightBar("bar.png", percent);
        // With its lower left corner as the anchor, the unmoved bar starts at (0, 0), which the
        // left and bottom checks rely on.
        bar->setAnchorPoint({0, 0});
        st.layer->addChild(bar);
        st.d().frames(1);
        EXPECT_EQ(bar->getPercentage(), percent);
        // The bounds start inside out, so the first vertex replaces them all. If nothing is drawn
        // they stay so, and left (1e9) is still beyond right (-1e9).
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        // Every command of the last frame counts, so anything else drawn on this stage would widen
        // the bounds.
        for (const DrawCommand& cmd : st.d().renderer().last.commands) {
            for (const DrawVertex& v : cmd.vertices) {
                left = std::min(left, v.x);
                right = std::max(right, v.x);
                bottom = std::min(bottom, v.y);
                top = std::max(top, v.y);
            }
        }
        if (percent == 0.f) {
            // Holds both when no vertex is drawn and when the bar is drawn with no width, where
            // left equals right.
            EXPECT_GE(left, right);  // nothing of the picture shows
        } else {
            EXPECT_NEAR(left, 0, 1e-3);
            EXPECT_NEAR(right, percent, 1e-3);
            EXPECT_NEAR(bottom, 0, 1e-3);
            EXPECT_NEAR(top, 20, 1e-3);
        }
    }
}

}  // namespace
