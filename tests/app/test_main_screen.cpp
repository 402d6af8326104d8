// The title screen: its icon ad, the play button rolling in (and answering
// while it rolls), the more-games button, the title wipe and the blinking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainScreen.h"
#include "engine/scene/progress_bar.h"
#include "tests/app/app_support.h"

using app_testing::launchGame;
using app_testing::showScene;

namespace {

// A launch on the title screen, with the record cleared before its set-up;
// t0 is the time of the set-up.
std::unique_ptr<headless::Driver> onMainScreen(app_testing::LaunchOptions o = {},
                                               double* t0 = nullptr) {
    auto d = launchGame(std::move(o));
    const double setUp = showScene(*d, &MainScreen::createScene);
    if (t0) *t0 = setUp;
    return d;
}

}  // namespace

TEST(MainScreen, IsReachedFromTheLoadingScreensPlayButton) {
    auto d = launchGame();
    d->wait(10);
    d->tap(393, 287);
    EXPECT_EQ(d->sceneName(), "MainScreen");
}

TEST(MainScreen, HidesTheBannerAndShowsTheIconAdOnlyWhenTheHostHasOne) {
    // (647, 298) 100 x 100 on a 1080 x 1920 frame, in host pixels.
    app_testing::expectIconAdSetUp(&MainScreen::createScene, "MainScreen", {"NO", "YES", ""},
                                   {647, 288}, {839, 1267, 140, 187});
}

TEST(MainScreen, PlayButtonRollsInFromTheLeftAndEndsUpright) {
    double t0 = 0;
    auto d = onMainScreen({}, &t0);
    eng::Node* play = d->findOneByImage("play_back.png");
    ASSERT_TRUE(play);
    // 1000 points to the left, one frame of its roll done.
    EXPECT_NEAR(play->getPositionX(), 627 - 1000, 6);
    EXPECT_FLOAT_EQ(play->getScale(), 0.8f);
    app_testing::waitUntil(*d, t0 + 1.125);  // between the second and third bounce
    EXPECT_NEAR(play->getPositionX(), 627 - 1000 + 1000 * (d->time() - t0) / 3, 0.5);
    EXPECT_NEAR(play->getPositionY(), 114 + 50, 1);
    app_testing::waitUntil(*d, t0 + 3);
    EXPECT_EQ(play->getPosition(), eng::Vec2(627, 114));
    EXPECT_FLOAT_EQ(play->getRotation(), 720);
}

TEST(MainScreen, ButtonsActOnTouchDown) {
    struct Case {
        const char* image;
        double at;
        const char* host;
        const char* scene;
    };
    const Case cases[] = {
        {"play_back.png", 1.0, "bannerAdTop", "SelectionScreen"},  // still rolling
        {"play_back.png", 4.0, "bannerAdTop", "SelectionScreen"},
        {"More-gamesMS.png", 0.5, "moreApps", "MainScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        auto d = onMainScreen();
        d->wait(c.at);
        eng::Node* button = d->findOneByImage(c.image);
        ASSERT_TRUE(button);
        const eng::Vec2 p = app_testing::centreOf(button);
        d->clearEvents();
        d->down(p.x, p.y);
        d->frames(1);
        EXPECT_EQ(d->sceneName(), c.scene);
        EXPECT_EQ(d->hostMethods().front(), c.host);
        EXPECT_EQ(app_testing::effectTimes(*d, "bring2.mp3").size(), 1u);
        const int host = app_testing::firstEvent(*d, headless::Event::Type::Host, c.host);
        const int scene = app_testing::firstEvent(*d, headless::Event::Type::Scene, c.scene);
        if (scene >= 0) {
            EXPECT_LT(host, scene);
        }
    }
}

TEST(MainScreen, MoreGamesAnswersEveryTouch) {
    auto d = onMainScreen();
    eng::Node* more = d->findOneByImage("More-gamesMS.png");
    ASSERT_TRUE(more);
    d->clearEvents();
    for (int i = 0; i < 3; ++i) app_testing::tapNode(*d, more);
    EXPECT_EQ(app_testing::callsOf(*d, "moreApps").size(), 3u);
    EXPECT_EQ(d->sceneName(), "MainScreen");
}

TEST(MainScreen, TouchesElsewhereAndTheBackKeyDoNothing) {
    auto d = onMainScreen();
    d->wait(4);
    d->clearEvents();
    d->tap(384, 845);  // the title
    d->tap(187, 285);  // the character
    d->backKey();
    d->frames(2);
    EXPECT_EQ(d->sceneName(), "MainScreen");
    EXPECT_TRUE(d->hostCalls().empty());
    EXPECT_TRUE(d->effectFiles().empty());
}

TEST(MainScreen, TitleIsWipedInThenPulses) {
    double t0 = 0;
    auto d = onMainScreen({}, &t0);
    auto* title = dynamic_cast<eng::ProgressBar*>(d->findOneByImage("Main_title.png"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getAnchorPoint(), eng::Vec2(0.1f, 0.5f));
    EXPECT_EQ(title->getPosition(), eng::Vec2(116, 845));
    app_testing::waitUntil(*d, t0 + 0.48);
    EXPECT_EQ(title->getPercentage(), 0);
    app_testing::waitUntil(*d, t0 + 1.5);  // half-way through the wipe
    EXPECT_NEAR(title->getPercentage(), 50, 1);
    app_testing::waitUntil(*d, t0 + 2.48);
    EXPECT_LT(title->getPercentage(), 100);
    EXPECT_EQ(title->getOpacity(), 255);
    app_testing::waitUntil(*d, t0 + 2.52);
    EXPECT_EQ(title->getPercentage(), 100);
    for (double at : {3.0, 3.5, 4.0, 4.5}) {
        app_testing::waitUntil(*d, t0 + at);
        const int expected = (at == 3.0 || at == 4.0) ? 200 : 255;
        EXPECT_NEAR(title->getOpacity(), expected, 3) << "at " << at;
    }
}

TEST(MainScreen, EyesCloseForOneSecondInThreeBehindTheEyelid) {
    double t0 = 0;
    auto d = onMainScreen({}, &t0);
    auto* lid = dynamic_cast<eng::Sprite*>(d->findOneByImage("eye-up.png"));
    ASSERT_TRUE(lid);
    eng::Node* character = lid->getParent();
    ASSERT_TRUE(character);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(character)->getTexture(), "Character.png");
    for (const char* part : {"eyewhite.png", "eyeball_l.png", "eyeball_r.png"}) {
        eng::Node* n = d->findOneByImage(part);
        ASSERT_TRUE(n) << part;
        EXPECT_EQ(n->getParent(), character);
        EXPECT_LT(n->getLocalZOrder(), 0) << part;
    }
    struct Sample {
        double at;
        const char* frame;
    };
    for (const Sample& s :
         {Sample{0.5, "eye-up.png"}, Sample{1.5, "Eye-close.png"}, Sample{2.5, "eye-up.png"},
          Sample{3.5, "eye-up.png"}, Sample{4.5, "Eye-close.png"}, Sample{5.5, "eye-up.png"}}) {
        app_testing::waitUntil(*d, t0 + s.at);
        EXPECT_EQ(lid->getTexture(), s.frame) << "at " << s.at;
    }
}

TEST(MainScreen, DirtSpotsPulse) {
    double t0 = 0;
    auto d = onMainScreen({}, &t0);
    const auto spots = d->findByImage("dirt_10MS.png");
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0]->getPosition(), eng::Vec2(411, 223));
    app_testing::waitUntil(*d, t0 + 0.2);
    EXPECT_NEAR(spots[0]->getScale(), 0.9f, 0.01f);
    app_testing::waitUntil(*d, t0 + 0.4);
    EXPECT_NEAR(spots[0]->getScale(), 1.f, 0.01f);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(d->findByImage("dirt_" + std::to_string(i) + "MS.png").size(), 1u) << i;
    }
}
