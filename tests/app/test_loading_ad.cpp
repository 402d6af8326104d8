// The loading screen between levels: its ads, the bar's ten-second fill
// with the percentage label, and the fade to the next hidden-object scene.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Loading_AD.h"
#include "app/globals.h"
#include "engine/runtime/director.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_bar.h"
#include "tests/app/app_support.h"

using app_testing::launchGame;
using app_testing::showScene;
using app_testing::waitUntil;

namespace {

// Tolerances are given in frames because the screen can change only when a frame runs.
constexpr double kFrame = 1.0 / 60.0;

// Writes the game time of set-up through t0, which must not be null; the tests measure the
// screen's timeline from it, as the launch may already have used some time.
std::unique_ptr<headless::Driver> onLoadingAd(double* t0) {
    auto d = launchGame();
    *t0 = showScene(*d, &Loading_AD::createScene);
    return d;
}

// Searching backwards from position 0 can match only at the start, so this is a starts-with test.
// It looks at the layer's direct children, and when several labels match, the last one is
// returned.
eng::Label* labelWith(const headless::Driver& d, const std::string& prefix) {
    eng::Label* found = nullptr;
    for (eng::Node* n : d.scene()->getChildren().front()->getChildren()) {
        auto* l = dynamic_cast<eng::Label*>(n);
        if (l && l->getString().rfind(prefix, 0) == 0) found = l;
    }
    return found;
}

// The percentage label is the first label the screen adds.
eng::Label* percentLabel(const headless::Driver& d) {
    // Found by its place and not by its text, since the text changes with each tick.
    for (eng::Node* n : d.scene()->getChildren().front()->getChildren()) {
        if (auto* l = dynamic_cast<eng::Label*>(n)) return l;
    }
    return nullptr;
}

}  // namespace

// Needs no launch, as percentText is static. The number is padded with spaces to three characters:
// 9 gives two spaces, 10 gives one and 100 none.
TEST(LoadingAD, PercentTextIsRightAlignedInThreeCharactersThenTheSign) {
    struct Case {
        float percent;
        const char* text;
    };
    for (const Case& c : {Case{0, "  0%"}, Case{1, "  1%"}, Case{9, "  9%"}, Case{10, " 10%"},
                          Case{50, " 50%"}, Case{99, " 99%"}, Case{100, "100%"}}) {
        EXPECT_EQ(Loading_AD::percentText(c.percent), c.text);
    }
}

// The rectangle {0, 1920, 0, 0} has no size, so the icon ad asked for first takes up no room on
// this screen. The list is compared whole, so an extra or reordered call fails too.
TEST(LoadingAD, SetUpAsksForTheAdsInOrderAndLaysOutTheScreen) {
    double t0 = 0;
    auto d = onLoadingAd(&t0);
    EXPECT_EQ(d->sceneName(), "Loading_AD");
    EXPECT_EQ(d->hostMethods(),
              (std::vector<std::string>{"showIconAd", "hideBanner", "interstitialAd",
                                        "showRectangleBanner"}));
    const auto calls = d->hostCalls();
    EXPECT_EQ(calls[0].args, (std::vector<int>{0, 1920, 0, 0}));
    EXPECT_EQ(calls[3].args, std::vector<int>{1});

    auto* bar = dynamic_cast<eng::ProgressBar*>(d->findOneByImage("Loading_progressbar_front.png"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getPosition(), eng::Vec2(211, 240));
    EXPECT_EQ(bar->getAnchorPoint(), eng::Vec2(0, 1));
    EXPECT_EQ(bar->getPercentage(), 0);
    eng::Label* percent = percentLabel(*d);
    eng::Label* loading = labelWith(*d, "Loading");
    ASSERT_TRUE(percent && loading);
    // Set-up writes the text without the padding of percentText, so the label goes from "0%" to "
    // 1%" at the first tick.
    EXPECT_EQ(percent->getString(), "0%");
    EXPECT_EQ(loading->getString(), "Loading.....");
    for (eng::Label* l : {percent, loading}) {
        EXPECT_EQ(l->getFontFile(), "fonts/arial.ttf");
        EXPECT_EQ(l->getFontSize(), 50);
        const eng::Color4 c = l->getTextColor();
        // Colour parts are kept as fractions of one, so they are scaled by 255 before the
        // comparison, with room for rounding.
        EXPECT_NEAR(c.r * 255, 26, 0.01);
        EXPECT_NEAR(c.g * 255, 74, 0.01);
        EXPECT_NEAR(c.b * 255, 43, 0.01);
    }
    EXPECT_NEAR(percent->getPositionY(), 329.998871f - 50, 1e-3);
    EXPECT_NEAR(loading->getPositionY(), 211.999207f - 50, 1e-3);
}

// The layout is read before a frame runs, while the moving parts are still at their starting
// points. The bar's back at x -384 and More.png at 1200 lie outside the 768 points of the
// background, and slide in later.
TEST(LoadingAD, SetUpLaysTheScreenOutInDrawingOrder) {
    auto d = launchGame();
    eng::Scene* scene = Loading_AD::createScene();
    // Left and right of the window; the labels' y is 50 points below the
    // mapped design y.
    app_testing::expectLayout(app_testing::layerOf(scene),
                              {
                                  {"Loading_bg.png", {384, 512}},
                                  {"Loading_Title.png", {384, 512}},
                                  {"Loading_progressbar_back.png", {-384, 264.406677f - 50}},
                                  {"Loading_progressbar_front.png", {211, 240}},
                                  {"More.png", {1200, 250.000061f}},
                                  {"0%", {399.001984f, 329.998871f - 50}},
                                  {"Loading.....", {389.002075f, 211.999207f - 50}},
                              });
    eng::Director::instance().replaceScene(scene);
    d->frames(1);
    auto* bar = dynamic_cast<eng::ProgressBar*>(d->findOneByImage("Loading_progressbar_front.png"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getType(), eng::ProgressBar::Type::Bar);
    EXPECT_EQ(bar->getMidpoint(), eng::Vec2(0, 1));
    EXPECT_EQ(bar->getBarChangeRate(), eng::Vec2(1, 0));
}

// Samples the two movements at fixed times after set-up, in rising order because the clock only
// runs forward. More.png is in place by 0.25 seconds and then pulses, near 1.1 at 0.5 and near 1
// at 1.0. The bar's back has not moved at 0.25 but stands at x 384 by 1.55.
TEST(LoadingAD, BarBackSwingsInAndMoreGamesSlidesInThenPulses) {
    double t0 = 0;
    auto d = onLoadingAd(&t0);
    eng::Node* back = d->findOneByImage("Loading_progressbar_back.png");
    eng::Node* more = d->findOneByImage("More.png");
    ASSERT_TRUE(back && more);
    const float backY = 264.406677f - 50;
    waitUntil(*d, t0 + 0.25);
    EXPECT_NEAR(more->getPositionX(), 685.999023f, 1e-3);
    EXPECT_NEAR(more->getPositionY(), 250.000061f, 1e-3);
    EXPECT_NEAR(back->getPositionX(), -384, 1e-3);
    waitUntil(*d, t0 + 0.5);
    EXPECT_NEAR(more->getScale(), 1.1f, 0.01f);
    waitUntil(*d, t0 + 1.0);
    EXPECT_NEAR(more->getScale(), 1.f, 0.01f);
    waitUntil(*d, t0 + 1.55);
    EXPECT_NEAR(back->getPositionX(), 384, 1e-3);
    EXPECT_NEAR(back->getPositionY(), backY, 1e-3);
}

TEST(LoadingAD, LabelReadsZeroUntilTheFirstTickThenCountsInThreeCharacters) {
    double t0 = 0;
    auto d = onLoadingAd(&t0);
    eng::Label* percent = percentLabel(*d);
    auto* bar = dynamic_cast<eng::ProgressBar*>(d->findOneByImage("Loading_progressbar_front.png"));
    ASSERT_TRUE(percent && bar);

    std::vector<std::pair<double, std::string>> changes;
    std::string last = percent->getString();
    // Steps one frame at a time so that no change is missed and each gets its own time. The end at
    // 12.05 falls between the last tick at 12.0 and the hiding of the labels at 12.1, so the label
    // must still be visible afterwards.
    while (d->time() < t0 + 12.05) {
        d->frames(1);
        if (percent->getString() != last) {
            last = percent->getString();
            changes.emplace_back(d->time() - t0, last);
            // Each change is one percent, so the number of changes so far is also the bar's
            // percentage; label and bar have to move in the same frame.
            EXPECT_EQ(bar->getPercentage(), static_cast<float>(changes.size()));
        }
    }
    ASSERT_EQ(changes.size(), 100u);
    // The first tick comes at 2.1 seconds and the others 0.1 apart, so the hundredth falls at 2.1
    // + 99 * 0.1 = 12.0.
    EXPECT_NEAR(changes.front().first, 2.1, 2 * kFrame);
    EXPECT_EQ(changes.front().second, "  1%");
    EXPECT_EQ(changes[49].second, " 50%");
    EXPECT_EQ(changes.back().second, "100%");
    EXPECT_NEAR(changes.back().first, 12.0, 2 * kFrame);
    for (std::size_t i = 1; i < changes.size(); ++i) {
        // A tick of 0.1 seconds is six frames. Rounding to whole frames can make a gap five or
        // seven, which the margin of one and a half frames allows.
        EXPECT_NEAR(changes[i].first - changes[i - 1].first, 0.1, 1.5 * kFrame);
    }
    EXPECT_TRUE(percent->isVisible());
}

TEST(LoadingAD, LabelsHideAtTheEndAndTheFadeStartsHalfASecondLater) {
    app_testing::StandInHiddenObjectScenes standIns;
    double t0 = 0;
    auto d = onLoadingAd(&t0);
    eng::Label* percent = percentLabel(*d);
    eng::Label* loading = labelWith(*d, "Loading");
    ASSERT_TRUE(percent && loading);
    double hiddenAt = 0;
    // Ends as soon as another scene runs. The labels belong to the loading screen, and once
    // hiddenAt is set the condition below no longer reads them.
    while (d->time() < t0 + 13 && d->sceneName() == "Loading_AD") {
        d->frames(1);
        if (hiddenAt == 0 && !percent->isVisible()) {
            hiddenAt = d->time() - t0;
            EXPECT_FALSE(loading->isVisible());
            EXPECT_EQ(percent->getString(), "100%");
        }
    }
    // One tick after the 100% at 12.0; the change of scene follows half a second later, at 12.6.
    EXPECT_NEAR(hiddenAt, 12.1, 2 * kFrame);
    const int scene =
        app_testing::firstEvent(*d, headless::Event::Type::Scene, "HiddenObjectViewPlay");
    ASSERT_GE(scene, 0);
    const headless::Event& change = d->events()[scene];
    EXPECT_NEAR(change.t - t0, 12.6, 2 * kFrame);
    EXPECT_EQ(change.fade, 1.f);
    // The banners change just before the fade.
    ASSERT_GE(scene, 2);
    EXPECT_EQ(d->events()[scene - 2].name, "rectangleBannerHide");
    EXPECT_EQ(d->events()[scene - 1].name, "bannerAdTop");
}

TEST(LoadingAD, RoutesByTheSelectedLevel) {
    struct Case {
        int level;
        const char* scene;
    };
    app_testing::StandInHiddenObjectScenes standIns;
    for (const Case& c :
         {Case{0, "HiddenObjectViewPlay"}, Case{2, "HiddenObjectViewPlay"},
          Case{5, "HiddenObjectViewPlay"}, Case{6, "HiddenObject"}, Case{7, "HiddenObject"},
          Case{8, "HiddenObjectViewPlay"}, Case{10, "HiddenObjectViewPlay"}}) {
        SCOPED_TRACE(c.level);
        double t0 = 0;
        auto d = onLoadingAd(&t0);
        // Set once the screen is already up, so the route has to be chosen from the value at the
        // end of the bar and not from the one at set-up.
        whichLevelSelected = c.level;
        // The change starts at about 12.6 seconds, so a limit of 14 leaves time for the fade.
        EXPECT_TRUE(app_testing::runUntilScene(*d, c.scene, 14));
        EXPECT_EQ(whichLevelSelected, c.level) << "read, never written";
    }
}

TEST(LoadingAD, WithoutTheHiddenObjectScenesItLeadsNowhere) {
    double t0 = 0;
    auto d = onLoadingAd(&t0);
    waitUntil(*d, t0 + 14);
    EXPECT_EQ(d->sceneName(), "Loading_AD");
    EXPECT_FALSE(eng::Director::instance().isFading());
    EXPECT_EQ(app_testing::callsOf(*d, "rectangleBannerHide").size(), 1u);
    EXPECT_EQ(app_testing::callsOf(*d, "bannerAdTop").size(), 1u);
}

TEST(LoadingAD, MoreGamesAnswersEveryTouchWithoutChangingTheTimeline) {
    app_testing::StandInHiddenObjectScenes standIns;
    double t0 = 0;
    auto d = onLoadingAd(&t0);
    waitUntil(*d, t0 + 0.5);
    // From here the record holds only what the touches cause, while t0 still marks set-up for the
    // check on the timeline.
    d->clearEvents();
    eng::Node* more = d->findOneByImage("More.png");
    ASSERT_TRUE(more);
    // Each tap works out the centre again, as the button is pulsing. Five taps must give five
    // calls, so there is no latch here; the total of five host calls also shows that the tap
    // elsewhere and the back key add none.
    for (int i = 0; i < 5; ++i) app_testing::tapNode(*d, more);
    d->tap(384, 900);  // elsewhere: nothing
    d->backKey();
    EXPECT_EQ(app_testing::callsOf(*d, "moreApps").size(), 5u);
    EXPECT_TRUE(d->effectFiles().empty());
    EXPECT_EQ(d->hostMethods().size(), 5u);
    ASSERT_TRUE(app_testing::runUntilScene(*d, "HiddenObjectViewPlay", 14));
    const int scene =
        app_testing::firstEvent(*d, headless::Event::Type::Scene, "HiddenObjectViewPlay");
    // Same moment as without touches: neither the presses nor the back key delays or hastens the
    // bar.
    EXPECT_NEAR(d->events()[scene].t - t0, 12.6, 2 * kFrame);
}
