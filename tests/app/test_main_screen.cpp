// The title screen: its icon ad, the play button rolling in (and answering
// while it rolls), the more-games button, the title wipe and the blinking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainScreen.h"
#include "engine/runtime/director.h"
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
    // showScene builds the scene through the given function and returns the time of its set-up,
    // from which the tests count their own times.
    const double setUp = showScene(*d, &MainScreen::createScene);
    if (t0) *t0 = setUp;
    return d;
}

}  // namespace

// Takes the real way in, through the loading screen and its button, where the tests below create
// the title screen directly.
TEST(MainScreen, IsReachedFromTheLoadingScreensPlayButton) {
    auto d = launchGame();
    d->wait(10);
    d->tap(393, 287);
    EXPECT_EQ(d->sceneName(), "MainScreen");
}

// The ad's rectangle comes from a centre at (647, 298): x is (647 - 50) * 1080 / 768 = 839.5 and y
// is (1024 - 298 - 50) * 1920 / 1024 = 1267.5, both cut to whole pixels. The Ad_Icon.png picture
// has its own place at y 288.
TEST(MainScreen, HidesTheBannerAndShowsTheIconAdOnlyWhenTheHostHasOne) {
    // (647, 298) 100 x 100 on a 1080 x 1920 frame, in host pixels.
    app_testing::expectIconAdSetUp(&MainScreen::createScene, "MainScreen", {"NO", "YES", ""},
                                   {647, 288}, {839, 1267, 140, 187});
}

TEST(MainScreen, SetUpLaysTheScreenOutInDrawingOrder) {
    for (const char* answer : {"NO", "YES"}) {
        SCOPED_TRACE(answer);
        app_testing::LaunchOptions o;
        // The answer has to be in place before the scene is built, because the set-up asks the
        // host and, when told YES, puts the icon picture between the background and the character.
        o.answers["isIconLoaded"] = answer;
        auto d = launchGame(o);
        std::vector<app_testing::LayoutRow> rows = {{"main_bg.png", {384, 512}}};
        if (std::string(answer) == "YES") rows.push_back({"Ad_Icon.png", {647, 288}});
        rows.insert(rows.end(),
                    {
                        {"Character.png", {187, 285}},
                        {"eyewhite.png", {159.799316f, 390.119751f}, 1, -1, "Character.png"},
                        {"eyeball_l.png", {114.199341f, 389.218414f}, 1, -1, "Character.png"},
                        {"eyeball_r.png", {208.999283f, 390.119751f}, 1, -1, "Character.png"},
                        {"eye-up.png", {160.999298f, 394.626831f}, 1, 0, "Character.png"},
                    });
        const eng::Vec2 spots[10] = {{82, 575},  {365, 543}, {417, 607}, {568, 489}, {710, 548},
                                     {429, 448}, {667, 394}, {251, 554}, {578, 570}, {411, 223}};
        for (int i = 0; i < 10; ++i) {
            // The files are numbered from 1, the list of spots from 0.
            rows.push_back({"dirt_" + std::to_string(i + 1) + "MS.png", spots[i]});
        }
        rows.insert(rows.end(), {
                                    {"Main_title.png", {116, 845}},
                                    {"play_back.png", {627 - 1000, 114}, 0.8f},
                                    {"Play.png", {118.699158f, 122.563354f}, 1, 0, "play_back.png"},
                                    {"More-gamesMS.png", {68, 689}, 0.8f},
                                });
        // The layout is compared before the scene is shown, while the play button still stands
        // 1000 points to the left. The scene then goes to the director and gets a frame, so that
        // the driver can find the title in the running scene.
        eng::Scene* scene = MainScreen::createScene();
        app_testing::expectLayout(app_testing::layerOf(scene), rows);
        eng::Director::instance().replaceScene(scene);
        d->frames(1);
        auto* title = dynamic_cast<eng::ProgressBar*>(d->findOneByImage("Main_title.png"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->getType(), eng::ProgressBar::Type::Bar);
        EXPECT_EQ(title->getMidpoint(), eng::Vec2(0, 1));
        EXPECT_EQ(title->getBarChangeRate(), eng::Vec2(1, 0));
    }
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
    // 1000 points in 3 s are an even 333 a second, so x is about 2 at 1.125 s. The formula takes
    // the clock's own time because waiting ends on a frame, which need not fall exactly on the
    // time asked for.
    EXPECT_NEAR(play->getPositionX(), 627 - 1000 + 1000 * (d->time() - t0) / 3, 0.5);
    EXPECT_NEAR(play->getPositionY(), 114 + 50, 1);
    app_testing::waitUntil(*d, t0 + 3);
    EXPECT_EQ(play->getPosition(), eng::Vec2(627, 114));
    EXPECT_FLOAT_EQ(play->getRotation(), 720);
}

TEST(MainScreen, ButtonsActOnTouchDown) {
    // Play: the banner, the sound, then the world screen, whose set-up
    // hides the banner again; leaving hides no ad of its own.
    const std::vector<std::string> play = {"host bannerAdTop", "effect bring2.mp3",
                                           "host hideBanner", "host isIconLoaded",
                                           "scene SelectionScreen"};
    const std::vector<std::string> more = {"effect bring2.mp3", "host moreApps"};
    struct Case {
        const char* image;
        double at;
        const std::vector<std::string>* trail;
        const char* scene;
    };
    const Case cases[] = {
        {"play_back.png", 1.0, &play, "SelectionScreen"},  // still rolling
        {"play_back.png", 4.0, &play, "SelectionScreen"},
        {"More-gamesMS.png", 0.5, &more, "MainScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        auto d = onMainScreen();
        d->wait(c.at);
        eng::Node* button = d->findOneByImage(c.image);
        ASSERT_TRUE(button);
        // The centre is taken right before the touch, because the play button is still rolling at
        // 1.0 s and a spot read earlier could miss it.
        const eng::Vec2 p = app_testing::centreOf(button);
        d->clearEvents();
        // There is no release: the touch down alone must set the button off.
        d->down(p.x, p.y);
        d->frames(1);
        EXPECT_EQ(d->sceneName(), c.scene);
        // Three kinds of event go into one list of texts, so that their order across the kinds is
        // compared too. Other kinds are left out.
        std::vector<std::string> trail;
        for (const headless::Event& e : d->events()) {
            if (e.type == headless::Event::Type::Host) trail.push_back("host " + e.name);
            if (e.type == headless::Event::Type::Effect) trail.push_back("effect " + e.sound.file);
            if (e.type == headless::Event::Type::Scene) trail.push_back("scene " + e.name);
        }
        EXPECT_EQ(trail, *c.trail);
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
    // The roll ends at 3 s, so by now the play button rests at (627, 114), away from both spots
    // tapped below.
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
    // The anchor lies a tenth of the width in from the left edge, so x 116 is near the title's
    // left end and not its middle.
    EXPECT_EQ(title->getAnchorPoint(), eng::Vec2(0.1f, 0.5f));
    EXPECT_EQ(title->getPosition(), eng::Vec2(116, 845));
    // The wipe runs from 0.5 s to 2.5 s. The checks stand just before its start, at its middle,
    // and just before and after its end, 0.02 s being a little more than one frame.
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
        // From 2.5 s on the opacity falls from 255 to 200 in half a second and rises again in the
        // next, so it is low at 3.0 and 4.0 s. 55 steps in 30 frames are under 2 a frame, within
        // the 3 allowed.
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
        // A negative order draws a child before its parent, so these parts lie behind the
        // character, while the lid has order 0 and lies in front.
        EXPECT_LT(n->getLocalZOrder(), 0) << part;
    }
    struct Sample {
        double at;
        const char* frame;
    };
    // The samples sit in the middle of each second, away from the changes. The cycle lasts 3 s,
    // open, shut, open, so the lid is shut at 1.5 and again at 4.5 s. The same node changes its
    // picture, so one pointer serves throughout.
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
    // One pulse takes 0.4 s: down to 0.9 at 0.2 s and back to 1 at 0.4 s.
    app_testing::waitUntil(*d, t0 + 0.2);
    EXPECT_NEAR(spots[0]->getScale(), 0.9f, 0.01f);
    app_testing::waitUntil(*d, t0 + 0.4);
    EXPECT_NEAR(spots[0]->getScale(), 1.f, 0.01f);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(d->findByImage("dirt_" + std::to_string(i) + "MS.png").size(), 1u) << i;
    }
}
