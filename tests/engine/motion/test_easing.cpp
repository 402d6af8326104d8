// The easing curves: exact ends, and the values in between that make popups
// overshoot and tools dip before they slide.
#include "engine/motion/easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// One curve with its expected values. The function type takes t alone, so curves with a second
// parameter are wrapped in a lambda that fixes it.
struct Curve {
    const char* name;
    std::function<float(float)> f;
    float at[5];  // t = 0.1, 0.25, 0.5, 0.75, 0.9
};

const Curve kCurves[] = {
    {"back in", eng::ease::backIn, {-0.0143142f, -0.0641366f, -0.0876975f, 0.1825903f, 0.591172f}},
    {"back out", eng::ease::backOut, {0.408828f, 0.8174097f, 1.0876975f, 1.0641366f, 1.0143142f}},
    {"in-out back", eng::ease::backInOut, {-0.0375186f, -0.0996818f, 0.5f, 1.0996818f, 1.0375186f}},
    {"elastic out",
     [](float t) { return eng::ease::elasticOut(t, 0.3f); },
     {1.25f, 0.9116117f, 1.015625f, 1.0055243f, 0.9980469f}},
    {"elastic in-out",
     [](float t) { return eng::ease::elasticInOut(t, 0.3f); },
     {-0.0009766f, -0.0078125f, 0.5f, 1.0078125f, 1.0009766f}},
};

TEST(Easing, EveryCurveIsExactlyZeroAtTheStartAndOneAtTheEnd) {
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.f(0.f), 0.f);
        EXPECT_EQ(c.f(1.f), 1.f);
        // Slightly outside the range clamps to the ends as well.
        EXPECT_EQ(c.f(-0.01f), 0.f);
        // The next float above 1, as a sum of frame times may produce.
        EXPECT_EQ(c.f(1.0000001f), 1.f);
    }
}

TEST(Easing, ValuesInBetweenFollowTheCurves) {
    // Has to keep the order of the values in each curve's row.
    const float ts[5] = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        // The table is rounded to seven decimals, so the tolerance leaves room only for float
        // error.
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(c.f(ts[i]), c.at[i], 2e-6) << "t = " << ts[i];
    }
}

TEST(Easing, BackOutOvershootsByAboutTenPercentAndBackInDipsFirst) {
    float highest = 0.f, lowest = 0.f;
    // Steps of 0.001 are fine enough to catch the flat turning points well within the tolerance.
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.f;
        highest = std::max(highest, eng::ease::backOut(t));
        lowest = std::min(lowest, eng::ease::backIn(t));
    }
    EXPECT_NEAR(highest, 1.1f, 0.005f);
    EXPECT_NEAR(lowest, -0.1f, 0.005f);
}

}  // namespace
