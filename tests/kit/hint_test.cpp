// The pointer layer as a child sees it: where each pointer waits, when it
// jumps to its target and how it moves there.
#include <cmath>

#include "engine/scene/sprite.h"
#include "tests/kit/kit_support.h"

namespace kit_testing {
namespace {

using eng::Vec2;

// Three separate parking places let a test tell pointers apart: an arrow at kArrowStart has not
// been shown or hidden since set-up, while one at kArrowHidden has been through a hide call.
constexpr Vec2 kDesignParking{100000.f, 100000.f};
constexpr Vec2 kArrowStart{500000.f, 500000.f};
constexpr Vec2 kArrowHidden{100000.f, 1000000.f};

// Reaches the pointers by their place among the layer's children, so adding a child ahead of them
// would shift every helper below.
class HintTest : public KitTest {
  protected:
    // Children in the order they were added: round marker, hand, arrows 1..15.
    eng::Sprite* child(std::size_t i) const {
        return static_cast<eng::Sprite*>(room->hint->getChildren().at(i));
    }
    eng::Sprite* roundMarker() const { return child(0); }
    eng::Sprite* hand() const { return child(1); }
    // Arrows are numbered from 1 and follow two other children: arrow(1) is child 2 and arrow(15)
    // is child 16, the last.
    eng::Sprite* arrow(int index) const { return child(1 + static_cast<std::size_t>(index)); }
};

TEST_F(HintTest, SetUpParksEveryPointerOutOfSight) {
    // One round marker, one hand and fifteen arrows make 17.
    ASSERT_EQ(room->hint->getChildren().size(), 17u);
    EXPECT_EQ(room->hint->getLocalZOrder(), 90);
    EXPECT_EQ(roundMarker()->getPosition(), kDesignParking);
    EXPECT_EQ(roundMarker()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(hand()->getPosition(), kDesignParking);
    // With the anchor at the top left corner, the hand's position is its fingertip and the image
    // hangs below and to the right.
    EXPECT_EQ(hand()->getAnchorPoint(), Vec2(0.f, 1.f));
    for (int i = 1; i <= 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arrow(i)->getPosition(), kArrowStart);
        EXPECT_EQ(arrow(i)->getAnchorPoint(), Vec2(0.f, 0.f));
        EXPECT_TRUE(arrow(i)->isFlippedY());
        EXPECT_FLOAT_EQ(arrow(i)->getRotation(), -55.f);
    }
    for (eng::Node* n : room->hint->getChildren()) {
        EXPECT_EQ(static_cast<eng::Sprite*>(n)->getTexture(), "hint_hand.png");
        EXPECT_FLOAT_EQ(n->getScaleX(), 1.f);
        EXPECT_FLOAT_EQ(n->getScaleY(), 1.f);
    }
}

TEST_F(HintTest, HideAllHintsParksArrowsOnTheirOwnPlaceAndStopsEverything) {
    room->hint->pressHint(0.f, {300, 400});
    room->hint->ShowRoundHint(0.f, {200, 200});
    for (int i = 1; i <= 15; ++i) room->hint->ShowMultiArrowHint(i, {20.f * i, 500});
    runTo(0.7);
    // Proves that the pointers had really moved, as otherwise the parking checks below could pass
    // without any hiding. Arrow 4 was sent to x = 20 * 4 = 80.
    ASSERT_EQ(hand()->getPosition(), Vec2(300, 400));
    ASSERT_EQ(arrow(4)->getPositionX(), 80.f);

    room->hint->HideAllHints();
    EXPECT_EQ(hand()->getPosition(), kDesignParking);
    EXPECT_EQ(roundMarker()->getPosition(), kDesignParking);
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(arrow(i)->getPosition(), kArrowHidden) << i;
    // Moving a pointer away is not enough: an action left running could put it back on its target.
    for (eng::Node* n : room->hint->getChildren()) EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    runTo(3.0);  // nothing comes back by itself
    EXPECT_EQ(hand()->getPosition(), kDesignParking);
    EXPECT_EQ(arrow(9)->getPosition(), kArrowHidden);
}

TEST_F(HintTest, PressHintWithDelayLeavesTheHandWhereItWasForHalfASecond) {
    room->hint->pressHint(0.f, {300, 400});
    runTo(1.0);
    ASSERT_EQ(hand()->getPosition(), Vec2(300, 400));

    room->hint->pressHint(0.5f, {500, 600});
    // The second hint was given at 1.0 with a 0.5 second delay, so the jump is due at 1.5. The two
    // samples lie 0.05 either side, which leaves room for frame steps.
    runTo(1.45);
    EXPECT_EQ(hand()->getPosition(), Vec2(300, 400));
    runTo(1.55);
    EXPECT_EQ(hand()->getPosition(), Vec2(500, 600));
}

TEST_F(HintTest, PressingHandAndRoundMarkerPulseInPlaceAfterTheirDelay) {
    struct Case {
        const char* name;
        bool round;
        double half;  // seconds from full size to the low point
    };
    const Case cases[] = {{"hand", false, 0.5}, {"round marker", true, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a fresh room with its pointers parked. The old driver is dropped before
        // the new one starts, and start_ is set again because runTo measures from it.
        d.reset();
        d = launchRoom(&room);
        start_ = d->time();
        eng::Sprite* pointer = c.round ? roundMarker() : hand();
        eng::Sprite* other = c.round ? hand() : roundMarker();
        if (c.round) {
            room->hint->ShowRoundHint(0.5f, {300, 400});
        } else {
            room->hint->pressHint(0.5f, {300, 400});
        }
        runTo(0.45);
        EXPECT_EQ(pointer->getPosition(), kDesignParking);
        // The hand reaches its low point at 0.5 + 0.5 = 1.0 and the round marker at 0.5 + 0.3 =
        // 0.8; they are back at full size at 1.5 and 1.1.
        runTo(0.5 + c.half);  // at the low point of the first pulse
        EXPECT_EQ(pointer->getPosition(), Vec2(300, 400));
        // The tolerance is needed because a frame rarely falls exactly on the turning point.
        EXPECT_NEAR(pointer->getScaleX(), 0.9f, 0.015f);
        EXPECT_NEAR(pointer->getScaleY(), 0.9f, 0.015f);
        runTo(0.5 + 2 * c.half);
        EXPECT_NEAR(pointer->getScaleX(), 1.f, 0.015f);
        EXPECT_NEAR(pointer->getScaleY(), 1.f, 0.015f);
        runTo(20.0);
        EXPECT_EQ(pointer->getPosition(), Vec2(300, 400));
        // Long after the first pulse a single action is still running, so the pulse repeats
        // without piling up.
        EXPECT_EQ(pointer->getNumberOfRunningActions(), 1u);
        EXPECT_EQ(other->getPosition(), kDesignParking);
    }
}

TEST_F(HintTest, SlidingHandsRunFromTheToolToTheTarget) {
    struct Case {
        bool twoWay;
        double at;
        Vec2 expected;
    };
    const Vec2 from{100, 200}, to{300, 600};
    // Both hands wait out the 0.5 second delay, so at 0.45 they are still parked. The midpoint of
    // the path is (200, 400): the one-way hand is there at 1.5 and again at 3.5, the two-way hand
    // at 1.5 and again at 4.0, having been back at the start at 2.75.
    const Case cases[] = {
        {false, 0.45, kDesignParking}, {false, 1.5, {200, 400}}, {false, 2.5 + 1.0, {200, 400}},
        {true, 0.45, kDesignParking},  {true, 1.5, {200, 400}},  {true, 2.75, from},
        {true, 3.0 + 1.0, {200, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.twoWay ? "two-way at " : "one-way at ") << c.at);
        d.reset();
        d = launchRoom(&room);
        start_ = d->time();
        if (c.twoWay) {
            room->hint->TwoWayHint(0.5f, from, to);
        } else {
            room->hint->OneWayHint(0.5f, from, to);
        }
        runTo(c.at);
        // The hand is moving when sampled, so a few units are allowed for the frame it is caught
        // on.
        EXPECT_NEAR(hand()->getPositionX(), c.expected.x, 4.f);
        EXPECT_NEAR(hand()->getPositionY(), c.expected.y, 4.f);
    }
}

TEST_F(HintTest, ReshowingABobbingArrowRestartsItWithoutDrift) {
    const Vec2 p{400, 300};
    room->hint->ShowMultiArrowHint(3, p);
    runTo(0.5);
    // The arrow must be off its base when shown again; otherwise a restart from its current height
    // would look the same as one from p.
    ASSERT_GT(arrow(3)->getPositionY(), p.y + 5.f);  // on its way up

    room->hint->ShowMultiArrowHint(3, p);
    d->frames(1);
    EXPECT_NEAR(arrow(3)->getPositionY(), p.y, 0.5f);  // back at the bottom of the bob
    // Starting values beyond any real height, so the first sample replaces both.
    float low = 1e9f, high = -1e9f;
    const double restart = elapsed();
    while (elapsed() < restart + 10.0) {
        d->frames(1);
        EXPECT_EQ(arrow(3)->getPositionX(), p.x);
        low = std::min(low, arrow(3)->getPositionY());
        high = std::max(high, arrow(3)->getPositionY());
    }
    // The bob spans 20 units upward from the given point, here 300 to 320. Drift from the restart
    // would push the arrow out of this band, and the check above 319 shows that it still covers
    // the full height.
    EXPECT_GE(low, p.y - 0.01f);
    EXPECT_LE(high, p.y + 20.01f);
    EXPECT_GT(high, p.y + 19.f);
    // The earlier bob was replaced; a second one running beside it would make this 2.
    EXPECT_EQ(arrow(3)->getNumberOfRunningActions(), 1u);

    // Shown elsewhere, it jumps there at once and bobs there.
    room->hint->ShowMultiArrowHint(3, {100, 800});
    d->frames(1);
    EXPECT_EQ(arrow(3)->getPositionX(), 100.f);
    EXPECT_NEAR(arrow(3)->getPositionY(), 800.f, 0.5f);
}

TEST_F(HintTest, TheSingleArrowIsArrowFifteen) {
    // The first argument does not delay the arrow: with 123 passed, it is in place after one
    // frame.
    room->hint->ShowArrowHint(123.f, {250, 250});
    d->frames(1);
    EXPECT_EQ(arrow(15)->getPositionX(), 250.f);
    room->hint->HideAllMultiArrowHint();
    EXPECT_EQ(arrow(15)->getPosition(), kArrowHidden);

    // Now the other way round: shown by number and hidden by the single-arrow call, so both pairs
    // of calls act on the same sprite.
    room->hint->ShowMultiArrowHint(15, {260, 260});
    d->frames(1);
    EXPECT_EQ(arrow(15)->getPositionX(), 260.f);
    room->hint->HideArrowHint();
    EXPECT_EQ(arrow(15)->getPosition(), kArrowHidden);
    EXPECT_EQ(arrow(15)->getNumberOfRunningActions(), 0u);
}

TEST_F(HintTest, AnArrowNumberOutsideOneToFifteenNamesNoArrow) {
    // 0 and 16 are the nearest values outside the range; -1 and 1000 cover a negative and a far
    // one.
    for (int index : {0, 16, -1, 1000}) {
        room->hint->ShowMultiArrowHint(index, {300, 300});
        room->hint->HideMultiArrowHint(index);
    }
    d->frames(2);
    // The arrows are still at kArrowStart and not at kArrowHidden, so the hide calls were ignored
    // as well as the show calls.
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(arrow(i)->getPosition(), kArrowStart) << i;
}

TEST_F(HintTest, ATouchOnThePointersDoesNothing) {
    room->hint->pressHint(0.f, {300, 400});
    room->hint->ShowMultiArrowHint(5, {500, 300});
    runTo(0.5);
    d->clearEvents();
    const int before = room->touchesBegan;

    // The tip is at (300, 400), so this point is 30 to the right and 40 below it.
    d->tap(330, 360);  // on the hand, which hangs below and right of its tip
    d->tap(510, 300);  // on the arrow
    EXPECT_EQ(room->touchesBegan, before + 2);  // they reach the room beneath
    EXPECT_EQ(hand()->getPosition(), Vec2(300, 400));
    // One action still running means that the touch neither stopped the pulse nor added to it.
    EXPECT_EQ(hand()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(arrow(5)->getPositionX(), 500.f);
    EXPECT_EQ(arrow(5)->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(timeline(*d).empty());
}

}  // namespace
}  // namespace kit_testing
