// The world screen: the two signs grow in one after the other with their
// sound, then rock; a touch on a grown sign opens its world's level screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SelectionScreen.h"
#include "engine/runtime/director.h"
#include "tests/app/app_support.h"

using app_testing::launchGame;
using app_testing::showScene;
using app_testing::waitUntil;

namespace {

// Puts the world screen up in a headless game and reads back its nodes, sounds, host calls and
// scene changes. Most tests go through onSelection, which launches a game of its own and returns
// both the driver and the moment the scene was shown; they then wait to times counted from that
// moment, look up a sign in the node tree, or touch the spot signSpot gives. Timing checks allow
// for the length of a frame, because things happen on frames and not between them. Where a test
// looks for what a touch caused, it clears the event list first, so the sounds of the signs
// growing in are not mistaken for an answer.
constexpr double kFrame = 1.0 / 60.0;

// The show time comes back through t0, which must not be null. The signs' schedule runs from the
// moment the scene is shown, not from launch, so callers add their offsets to it.
std::unique_ptr<headless::Driver> onSelection(double* t0, app_testing::LaunchOptions o = {}) {
    auto d = launchGame(std::move(o));
    *t0 = showScene(*d, &SelectionScreen::createScene);
    return d;
}

// The house sign hangs from (384, 890), the school sign from (384, 450).
eng::Node* sign(const headless::Driver& d, bool house) {
    // Both signs use the same picture, so height tells them apart: 890 is above 600 and 450 is
    // not. Moving a sign across 600 would make this pick the wrong one.
    for (eng::Node* n : d.findByImage("TopSS.png")) {
        if ((n->getPositionY() > 600) == house) return n;
    }
    return nullptr;
}

// The middle of a grown sign, in design points.
eng::Vec2 signSpot(bool house) {
    // A sign is anchored at its top middle, so its body lies below its position: 170 down gives
    // (384, 720) for the house and (384, 280) for the school.
    return {384, house ? 890.f - 170 : 450.f - 170};
}

}  // namespace

TEST(SelectionScreen, IsReachedFromTheTitleScreensPlayButton) {
    auto d = launchGame();
    d->wait(10);
    d->tap(393, 287);
    // Stops here if the title screen was not reached, so the second tap is judged only from the
    // right starting point.
    ASSERT_EQ(d->sceneName(), "MainScreen");
    d->wait(3.5);
    d->tap(627, 114);
    EXPECT_EQ(d->sceneName(), "SelectionScreen");
}

TEST(SelectionScreen, SetUpHidesTheBannerAndPlacesTheIconAdWhenLoaded) {
    app_testing::expectIconAdSetUp(&SelectionScreen::createScene, "SelectionScreen", {"NO", "YES"},
                                   {98, 858}, {67, 198, 140, 187});
}

TEST(SelectionScreen, SignsHangWithTheirPicturesBehind) {
    double t0 = 0;
    auto d = onSelection(&t0);
    for (bool house : {true, false}) {
        eng::Node* s = sign(*d, house);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getAnchorPoint(), eng::Vec2(0.5f, 1));
        EXPECT_EQ(s->getPosition(), eng::Vec2(384, house ? 890 : 450));
        // Read right after the scene is shown, before growth begins; the first sign's sound comes
        // half a second later.
        EXPECT_EQ(s->getScale(), 0);
        int behind = 0;
        for (eng::Node* c : s->getChildren()) {
            // The caption panel is a child too, at the sign's own order, so it is not counted: two
            // of the three children lie behind.
            if (c->getLocalZOrder() < s->getLocalZOrder()) ++behind;
        }
        EXPECT_EQ(behind, 2);  // the picture and the shadow
    }
    EXPECT_EQ(d->findOneByImage("house_cleaningSS.png")->getParent(), sign(*d, true));
    EXPECT_EQ(d->findOneByImage("school_cleaningSS.png")->getParent(), sign(*d, false));
    EXPECT_FLOAT_EQ(d->findOneByImage("house_cleaningSS.png")->getScale(), 0.8f);
}

TEST(SelectionScreen, SetUpLaysTheScreenOutInDrawingOrder) {
    for (const char* answer : {"NO", "YES"}) {
        SCOPED_TRACE(answer);
        app_testing::LaunchOptions o;
        o.answers["isIconLoaded"] = answer;
        auto d = launchGame(o);
        const eng::Vec2 picture{175.199188f, 156.591492f};
        const eng::Vec2 caption{176.39917f, 9.661926f};
        const eng::Vec2 shadow{175.199188f, 170.112549f};
        std::vector<app_testing::LayoutRow> rows = {{"selection_screen_bgSS.png", {384, 512}}};
        // The ad row comes straight after the background and exists only when the host answers
        // YES; the other rows are the same in both rounds.
        if (std::string(answer) == "YES") rows.push_back({"Ad_Icon.png", {98, 858}});
        // The house sign's children come first in drawing order.
        rows.insert(rows.end(), {
                                    {"TopSS.png", {384, 890}, 0},
                                    {"TopSS.png", {384, 450}, 0},
                                    {"house_cleaningSS.png", picture, 0.8f, -1, "TopSS.png"},
                                    {"school_cleaningSS.png", picture, 0.8f, -1, "TopSS.png"},
                                    {"house_cleaning_panelSS.png", caption, 1, 0, "TopSS.png"},
                                    {"school_cleaning_panelSS.png", caption, 1, 0, "TopSS.png"},
                                    {"top_shadowSS.png", shadow, 1, -1, "TopSS.png"},
                                    {"top_shadowSS.png", shadow, 1, -1, "TopSS.png"},
                                });
        // The layout is read before the scene is handed to the director, so no action has run yet
        // and the signs are still at scale 0.
        eng::Scene* scene = SelectionScreen::createScene();
        app_testing::expectLayout(app_testing::layerOf(scene), rows);
        eng::Director::instance().replaceScene(scene);
        d->frames(1);
    }
}

TEST(SelectionScreen, SignsGrowInOneAfterTheOtherWithTheirSound) {
    double t0 = 0;
    auto d = onSelection(&t0);
    waitUntil(*d, t0 + 2.5);
    const auto times = app_testing::effectTimes(*d, "panel_come.mp3");
    ASSERT_EQ(times.size(), 2u);
    // A sound starts on a frame, so it may come up to a frame after its due time; a frame and a
    // half is 25 ms.
    EXPECT_NEAR(times[0] - t0, 0.5, 1.5 * kFrame);
    EXPECT_NEAR(times[1] - t0, 1.0, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(sign(*d, true)->getScale(), 1);
    EXPECT_FLOAT_EQ(sign(*d, false)->getScale(), 1);
}

TEST(SelectionScreen, SignsAnswerOnlyOnceTheyHaveGrown) {
    struct Case {
        double at;
        bool house;
        const char* scene;
    };
    // The times lie on both sides of each sign's growth. The house sign sounds at 0.5 s and rocks
    // from 1.5 s, so it ignores 0.2 and answers at 1.6; the school sign runs half a second later,
    // so it ignores 0.9 and answers at 2.1.
    const Case cases[] = {
        {0.2, true, "SelectionScreen"},  {0.45, false, "SelectionScreen"},
        {0.9, false, "SelectionScreen"}, {1.6, true, "LevelScreenHC"},
        {2.1, false, "LevelScreenSC"},   {7.3, true, "LevelScreenHC"},  // rocking
        {9.0, false, "LevelScreenSC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        double t0 = 0;
        // A fresh game for each case, because an answered touch leaves the screen.
        auto d = onSelection(&t0);
        waitUntil(*d, t0 + c.at);
        d->clearEvents();
        const eng::Vec2 p = signSpot(c.house);
        // The finger goes down and is not lifted, so the sign must answer the press itself.
        d->down(p.x, p.y);
        d->frames(1);
        EXPECT_EQ(d->sceneName(), c.scene);
        if (std::string(c.scene) == "SelectionScreen") {
            EXPECT_TRUE(d->hostCalls().empty());
            EXPECT_TRUE(app_testing::effectTimes(*d, "bring2.mp3").empty());
        } else {
            // Banner first, then the sound, then the new screen (which
            // hides the banner again in its set-up).
            const int banner =
                app_testing::firstEvent(*d, headless::Event::Type::Host, "bannerAdTop");
            const int scene = app_testing::firstEvent(*d, headless::Event::Type::Scene, c.scene);
            ASSERT_GE(banner, 0);
            ASSERT_GT(scene, banner);
            // There is an event after the banner, because the scene event was just asserted to
            // come later.
            EXPECT_EQ(d->events()[banner + 1].type, headless::Event::Type::Effect);
            EXPECT_EQ(d->events()[banner + 1].sound.file, "bring2.mp3");
            EXPECT_EQ(d->events()[scene].fade, 0.f);
        }
    }
}

TEST(SelectionScreen, SignsRockTowardsTheViewerWithAPeriodOfFourSeconds) {
    double t0 = 0;
    auto d = onSelection(&t0);
    struct Sample {
        double at;
        float house;
        float school;
    };
    // The house sign starts at 1.5 s, the school sign at 2 s.
    const Sample samples[] = {{2.5, -3, -1.5f}, {3.0, -1.5f, -3}, {3.5, 0, -1.5f},
                              {4.5, 3, 1.5f},   {5.5, 0, 1.5f},   {6.5, -3, -1.5f},
                              {7.0, -1.5f, -3}, {8.5, 3, 1.5f},   {9.0, 1.5f, 3}};
    for (const Sample& s : samples) {
        waitUntil(*d, t0 + s.at);
        const eng::Vec3 h = sign(*d, true)->getRotation3D();
        const eng::Vec3 k = sign(*d, false)->getRotation3D();
        EXPECT_NEAR(h.x, s.house, 0.15f) << "house at " << s.at;
        EXPECT_NEAR(k.x, s.school, 0.15f) << "school at " << s.at;
        EXPECT_EQ(h.z, 0) << "no turn in the screen's plane";
        EXPECT_EQ(k.z, 0);
    }
}

TEST(SelectionScreen, TouchesBesideTheSignsAndTheBackKeyDoNothing) {
    double t0 = 0;
    auto d = onSelection(&t0);
    // Both signs are grown by now, so a touch goes unanswered because of where it lands and not
    // because it came early.
    waitUntil(*d, t0 + 3);
    d->clearEvents();
    d->tap(50, 950);
    d->tap(700, 100);
    d->backKey();
    d->frames(2);
    EXPECT_EQ(d->sceneName(), "SelectionScreen");
    EXPECT_TRUE(d->hostCalls().empty());
    EXPECT_TRUE(d->effectFiles().empty());
}
