/*
 * Pins down the edge rules of rectangles and the direction and inverse of transforms. Rectangles
 * are closed, so a shared edge or corner counts, and a NaN coordinate makes either query answer
 * false. The two queries part ways on a rectangle of no size: it contains no point, yet it can
 * still meet another rectangle.
 */
#include "engine/core/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using eng::Rect2;
using eng::Vec2;

TEST(Rect, ContainmentIsClosedAndEmptyRectsHoldNothing) {
    struct Case {
        Rect2 r;
        Vec2 p;
        bool inside;
    } cases[] = {
        {{0, 0, 10, 10}, {0, 0}, true},       {{0, 0, 10, 10}, {10, 10}, true},
        {{0, 0, 10, 10}, {10.01f, 5}, false}, {{0, 0, 0, 10}, {0, 5}, false},
        {{5, 5, 0, 0}, {5, 5}, false},        {{0, 0, 10, 10}, {NAN, NAN}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.r.containsPoint(c.p), c.inside);
}

TEST(Rect, IntersectionIsClosedAndAPointMeetsWhatHoldsIt) {
    const Rect2 a(0, 0, 10, 10);
    EXPECT_TRUE(a.intersectsRect(Rect2(10, 10, 5, 5)));  // touching corners
    EXPECT_FALSE(a.intersectsRect(Rect2(10.5f, 0, 5, 5)));
    EXPECT_TRUE(Rect2(3, 3, 0, 0).intersectsRect(a));  // a foam spot at scale 0
    EXPECT_TRUE(a.intersectsRect(Rect2(3, 3, 0, 0)));
    EXPECT_FALSE(Rect2(30, 3, 0, 0).intersectsRect(a));
    // Parking places are ordinary floats.
    EXPECT_FALSE(a.intersectsRect(Rect2(1.2e10f, 1.2e10f, 50, 50)));
    // A probe moved to a touch converted through a popup at scale 0 stands
    // at NaN: its box meets nothing, whichever side asks.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both orders are asked because a test built on negated comparisons could answer differently
    // with the NaN on the other side.
    for (const Rect2& lost :
         {Rect2(nan, nan, 28, 28), Rect2(3, nan, 28, 28), Rect2(nan, 3, 0, 0)}) {
        EXPECT_FALSE(lost.intersectsRect(a));
        EXPECT_FALSE(a.intersectsRect(lost));
    }
}

TEST(Mat4, SingularTransformHasNoInverse) {
    // The scale of 0 flattens the plane, so there is nothing to invert. The same inv is then
    // filled by the second call, whose result undoes scale(2, 3): 4 / 2 = 2 and 9 / 3 = 3.
    eng::Mat4 m = eng::Mat4::scale(0, 0), inv;
    EXPECT_FALSE(m.inverse(inv));
    EXPECT_TRUE(eng::Mat4::scale(2, 3).inverse(inv));
    const Vec2 p = inv.apply(Vec2{4, 9});
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 3);
}

TEST(Mat4, PositiveRotationTurnsClockwise) {
    // With y pointing up, a quarter turn clockwise takes up to right: (0, 1) goes to (1, 0). The
    // comparison is near, not exact, since the cosine of 90 degrees comes out as a tiny remainder
    // in floating point.
    const Vec2 p = eng::Mat4::rotationZClockwise(90).apply(Vec2{0, 1});
    EXPECT_NEAR(p.x, 1, 1e-6);
    EXPECT_NEAR(p.y, 0, 1e-6);
}
