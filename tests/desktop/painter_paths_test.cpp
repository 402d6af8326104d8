// The painter's quick paths (scaled copies, tints baked in, turned copies,
// nothing drawn at opacity 0) against its plain reference path, which
// leaves every command to SDL's own scaling, blending and triangle filling:
// every menu screen and each level's scenes at 540 x 720 look the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "host/desktop/offscreen.h"
#include "host/desktop/scene_tour.h"
#include "tests/app/app_support.h"

namespace {

constexpr eng::Size2 kFrame{540, 720};

int channelDifference(std::uint32_t p, std::uint32_t q) {
    int worst = 0;
    for (int shift = 8; shift < 32; shift += 8) {
        const int a = static_cast<int>((p >> shift) & 0xff),
                  b = static_cast<int>((q >> shift) & 0xff);
        worst = std::max(worst, std::abs(a - b));
    }
    return worst;
}

TEST(PainterPaths, TheQuickPathsDrawWhatTheReferencePathDraws) {
    if (app_testing::assetDir().empty()) GTEST_SKIP() << "the stand-in assets are not built";
    const desktop::SceneTour tour = desktop::takeSceneTour(kFrame, app_testing::assetDir());
    ASSERT_GE(tour.frames.size(), 20u);
    desktop::OffscreenCanvas reference(kFrame), quick(kFrame);
    ASSERT_TRUE(reference.ok()) << reference.error();
    ASSERT_TRUE(quick.ok()) << quick.error();
    reference.painter().setReferencePath(true);
    for (const desktop::TourFrame& f : tour.frames) {
        SCOPED_TRACE(f.name);
        reference.draw(f.list);
        // The first frame draws as the reference does; the scaled copies
        // are made at the second and drawn from then on.
        for (int i = 0; i < 3; ++i) quick.draw(f.list);
        long off = 0, total = 0;
        double sum = 0;
        const int w = static_cast<int>(kFrame.width), h = static_cast<int>(kFrame.height);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int d = channelDifference(reference.pixel(x, y), quick.pixel(x, y));
                sum += d;
                // Edges of turned pictures fall a pixel either way, and a
                // turned copy samples its picture smoothly where the
                // triangle filler takes the nearest pixel.
                if (d > 32) ++off;
                ++total;
            }
        }
        const double offShare = static_cast<double>(off) / static_cast<double>(total);
        const double mean = sum / static_cast<double>(total);
        EXPECT_LE(offShare, 0.02) << "pixels that differ by more than 32";
        EXPECT_LE(mean, 1.5) << "mean difference";
        std::cout << f.name << ": " << offShare * 100 << " % of pixels off, mean difference "
                  << mean << "\n";
    }
}

}  // namespace
