// The house and school level screens: which globals a button writes, which
// ads it asks for and which hidden-object scene it opens; the house
// buttons' once-per-visit latch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LevelScreenHC.h"
#include "app/LevelScreenSC.h"
#include "app/globals.h"
#include "engine/runtime/director.h"
#include "tests/app/app_support.h"

using app_testing::launchGame;
using app_testing::showScene;

namespace {

// Indexed by button number less one, so button 4 is kButtons[3], {146, 447}. Both screens share
// these points, which serve as the expected sprite positions and as the places to touch.
constexpr eng::Vec2 kButtons[5] = {{145, 723}, {377, 654}, {611, 723}, {146, 447}, {611, 444}};

// Compared as a whole list, so the order and the number of calls both count. A house button asks
// for showIconAd twice, a school button once.
const std::vector<std::string> kHouseButtonCalls = {"showIconAd", "showIconAd", "bannerAdTop",
                                                    "interstitialAd"};
const std::vector<std::string> kSchoolButtonCalls = {"showIconAd", "bannerAdTop", "interstitialAd"};

// A zero-sized rectangle at the design origin, in host pixels.
const std::vector<int> kHiddenIcon = {0, 1920, 0, 0};

// No frame runs between down and up, unlike a tap. Two calls in a row therefore both reach the
// screen before a change of scene can take effect.
void touchDown(headless::Driver& d, eng::Vec2 p) {
    d.down(p.x, p.y);
    d.up(p.x, p.y);
}

}  // namespace

// Goes through the start-up and menu screens by touch instead of building the level screen
// directly, so it covers the way in. The waits let each screen reach the state in which its button
// answers. The check on SelectionScreen stops the test early if the first taps led elsewhere.
TEST(LevelScreens, AreReachedFromTheWorldScreensSigns) {
    for (bool house : {true, false}) {
        auto d = launchGame();
        d->wait(10);
        d->tap(393, 287);
        d->wait(3.5);
        d->tap(627, 114);
        ASSERT_EQ(d->sceneName(), "SelectionScreen");
        d->wait(2.5);
        d->tap(384, house ? 720 : 280);
        EXPECT_EQ(d->sceneName(), house ? "LevelScreenHC" : "LevelScreenSC");
    }
}

TEST(LevelScreens, SetUpLaysOutTheScreenAndPlacesTheIconAdWhenLoaded) {
    struct Case {
        eng::Scene* (*factory)();
        const char* background;
        const char* centre;
        float centreY;
        const char* suffix;
    };
    // The suffix completes the picture names, so "Level1" becomes "Level1HC.png" or
    // "Level1SCL.png". The centre pictures stand at y 632 and 612.
    const Case cases[] = {
        {&LevelScreenHC::createScene, "bgHCL.png", "HouseHC.png", 512 + 120, "HC.png"},
        {&LevelScreenSC::createScene, "bgSCL.png", "schoolSCL.png", 512 + 100, "SCL.png"},
    };
    const eng::Vec2 captions[5] = {{143, 833}, {380, 790}, {621, 833}, {140, 557}, {608, 561}};
    for (const Case& c : cases) {
        for (const char* answer : {"NO", "YES"}) {
            SCOPED_TRACE(std::string(c.background) + " " + answer);
            app_testing::LaunchOptions o;
            o.answers["isIconLoaded"] = answer;
            auto d = launchGame(o);
            d->clearEvents();
            // The record was cleared just before, so it holds only what the factory itself asks of
            // the host. No frame has run yet, which means the layout below is the one set-up
            // leaves.
            eng::Scene* scene = c.factory();
            const bool shown = std::string(answer) == "YES";
            std::vector<std::string> expected = {"hideBanner", "isIconLoaded"};
            if (shown) expected.push_back("showIconAd");
            EXPECT_EQ(d->hostMethods(), expected);
            if (shown) {
                // In the 1080 by 1920 frame these numbers fit a design of 768 by 1024 points: a
                // side of 100 points comes to 140.6 pixels across and 187.5 down, and the left
                // edge, 600 - 50 = 550 points, to 773.4, each cut to a whole pixel.
                EXPECT_EQ(app_testing::callsOf(*d, "showIconAd")[0].args,
                          (std::vector<int>{773, 1507, 140, 187}));
            }
            // Drawing order: buttons, then the centre picture, then captions.
            std::vector<app_testing::LayoutRow> rows = {{c.background, {384, 512}}};
            if (shown) rows.push_back({"Ad_Icon.png", {600, 160}});
            for (int i = 1; i <= 5; ++i) {
                rows.push_back({"Level" + std::to_string(i) + c.suffix, kButtons[i - 1]});
            }
            rows.push_back({c.centre, {384, c.centreY}});
            for (int i = 1; i <= 5; ++i) {
                rows.push_back({"Text" + std::to_string(i) + c.suffix, captions[i - 1]});
            }
            app_testing::expectLayout(app_testing::layerOf(scene), rows);
            eng::Director::instance().replaceScene(scene);
            d->frames(1);
        }
    }
}

TEST(LevelScreenHC, EachButtonSetsItsLevelAndAsksForTheAdsOncePerVisit) {
    // With no scene to open, the screen stays up after the press, so its buttons can be examined
    // and touched again. The guard is declared before the driver and so outlives each launch.
    const app_testing::StandInHiddenObjectScenes unplugged(
        app_testing::StandInHiddenObjectScenes::Kind::Unplugged);
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        auto d = launchGame();
        showScene(*d, &LevelScreenHC::createScene);
        d->clearEvents();
        // Twice before any change of scene could happen.
        touchDown(*d, kButtons[level - 1]);
        // The latch has to work without a frame in between. If this touch acted too, the list of
        // four calls checked below would hold eight.
        touchDown(*d, kButtons[level - 1]);
        d->frames(1);
        EXPECT_EQ(whichLevelSelected, level);
        EXPECT_EQ(WhichLevelLoad, level);
        // House buttons leave this one alone; among the level screens only school buttons 1 and 4
        // write it.
        EXPECT_EQ(WhichLevel, 0);
        EXPECT_EQ(d->hostMethods(), kHouseButtonCalls);
        for (const eng::HostCall& c : app_testing::callsOf(*d, "showIconAd")) {
            EXPECT_EQ(c.args, kHiddenIcon);
        }
        EXPECT_TRUE(d->effectFiles().empty()) << "no sound on a level button";
        // The latch shows in the opacity: the pressed button only.
        for (int i = 1; i <= 5; ++i) {
            eng::Node* b = d->findOneByImage("Level" + std::to_string(i) + "HC.png");
            ASSERT_TRUE(b);
            EXPECT_EQ(b->getOpacity(), i == level ? 254 : 255) << i;
        }
        // With no scene to lead to, the screen stays and the pressed button
        // stays pressed.
        EXPECT_EQ(d->sceneName(), "LevelScreenHC");
        // A third touch, now after a frame has run, shows that the latch does not wear off while
        // the screen stays.
        d->clearEvents();
        touchDown(*d, kButtons[level - 1]);
        d->frames(1);
        EXPECT_TRUE(d->hostCalls().empty());
    }
}

// The latch belongs to one button, not to the screen: buttons 1 and 3 both act, which gives two
// interstitialAd calls, and the later press decides the level.
TEST(LevelScreenHC, AnotherButtonStillActsAndANewVisitHasFreshButtons) {
    const app_testing::StandInHiddenObjectScenes unplugged(
        app_testing::StandInHiddenObjectScenes::Kind::Unplugged);
    auto d = launchGame();
    showScene(*d, &LevelScreenHC::createScene);
    touchDown(*d, kButtons[0]);
    touchDown(*d, kButtons[2]);
    d->frames(1);
    EXPECT_EQ(whichLevelSelected, 3);
    EXPECT_EQ(app_testing::callsOf(*d, "interstitialAd").size(), 2u);

    // Same launch, new scene: the globals keep their values, so button 1 working again shows that
    // the latch goes with the old scene's buttons.
    showScene(*d, &LevelScreenHC::createScene);
    d->clearEvents();
    touchDown(*d, kButtons[0]);
    d->frames(1);
    EXPECT_EQ(whichLevelSelected, 1);
    EXPECT_EQ(d->hostMethods(), kHouseButtonCalls);
}

// Button 4 stands for the levels that open HiddenObjectViewPlay. Comparing the two indexes in the
// one event record proves that the ad was asked for before the scene changed.
TEST(LevelScreenHC, OpensTheHiddenObjectSceneOfThePanelLevels) {
    app_testing::StandInHiddenObjectScenes standIns;
    auto d = launchGame();
    showScene(*d, &LevelScreenHC::createScene);
    d->clearEvents();
    touchDown(*d, kButtons[3]);
    d->frames(1);
    EXPECT_EQ(d->sceneName(), "HiddenObjectViewPlay");
    EXPECT_EQ(whichLevelSelected, 4);
    const int ads = app_testing::firstEvent(*d, headless::Event::Type::Host, "interstitialAd");
    const int scene =
        app_testing::firstEvent(*d, headless::Event::Type::Scene, "HiddenObjectViewPlay");
    ASSERT_GE(ads, 0);
    EXPECT_GT(scene, ads);
    // A fade of 0 is a direct switch, where the loading screen's change is recorded with 1.
    EXPECT_EQ(d->events()[scene].fade, 0.f);
}

// Buttons 1 and 4 write WhichLevel, 6 or 7, and leave whichLevelSelected alone; buttons 2, 3 and 5
// write whichLevelSelected, 8, 9 or 10, and leave WhichLevel at 0. WhichLevelLoad ends equal to
// whichLevelSelected in both cases.
TEST(LevelScreenSC, ButtonsWriteTheirGlobalsAndOpenTheirScene) {
    struct Case {
        int button;
        int whichLevel;
        int selected;
        const char* scene;
    };
    // Before: whichLevelSelected 3, WhichLevel 0.
    const Case cases[] = {
        {1, 6, 3, "HiddenObject"},          {2, 0, 8, "HiddenObjectViewPlay"},
        {3, 0, 9, "HiddenObjectViewPlay"},  {4, 7, 3, "HiddenObject"},
        {5, 0, 10, "HiddenObjectViewPlay"},
    };
    app_testing::StandInHiddenObjectScenes standIns;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto d = launchGame();
        showScene(*d, &LevelScreenSC::createScene);
        // Set after the screen is up and to a value no school button writes, so a button that
        // leaves it alone can be told from one that resets it to 0.
        whichLevelSelected = 3;
        d->clearEvents();
        touchDown(*d, kButtons[c.button - 1]);
        d->frames(1);
        EXPECT_EQ(WhichLevel, c.whichLevel);
        EXPECT_EQ(whichLevelSelected, c.selected);
        EXPECT_EQ(WhichLevelLoad, c.selected);
        EXPECT_EQ(d->sceneName(), c.scene);
        const std::vector<std::string> methods = d->hostMethods();
        EXPECT_EQ(methods, kSchoolButtonCalls);
        // The bounds-checked at(0) throws when there was no such call, so the test fails instead
        // of reading an empty list.
        EXPECT_EQ(app_testing::callsOf(*d, "showIconAd").at(0).args, kHiddenIcon);
        EXPECT_TRUE(d->effectFiles().empty());
    }
}

TEST(LevelScreenSC, ClassroomAndBusOpenTheirOwnSceneKeepingTheLevelChosenBefore) {
    struct Case {
        int button;
        int whichLevel;
        const char* background;
    };
    for (const Case& c : {Case{1, 6, "BG_6.png"}, Case{4, 7, "BG_7.png"}}) {
        SCOPED_TRACE(c.button);
        auto d = launchGame();
        showScene(*d, &LevelScreenSC::createScene);
        touchDown(*d, kButtons[c.button - 1]);
        d->frames(1);
        EXPECT_EQ(WhichLevel, c.whichLevel);
        EXPECT_EQ(whichLevelSelected, 0);
        EXPECT_EQ(WhichLevelLoad, 0);
        // The real scene, not a stand-in: the place's own picture.
        EXPECT_EQ(d->sceneName(), "HiddenObject");
        EXPECT_TRUE(d->findOneByImage(c.background));
    }
}

// School buttons have no latch: two touches before a frame give the three calls twice, six in all,
// in the same order.
TEST(LevelScreenSC, ASecondTouchActsAgain) {
    const app_testing::StandInHiddenObjectScenes unplugged(
        app_testing::StandInHiddenObjectScenes::Kind::Unplugged);
    auto d = launchGame();
    showScene(*d, &LevelScreenSC::createScene);
    d->clearEvents();
    touchDown(*d, kButtons[1]);
    touchDown(*d, kButtons[1]);
    d->frames(1);
    std::vector<std::string> twice = kSchoolButtonCalls;
    twice.insert(twice.end(), kSchoolButtonCalls.begin(), kSchoolButtonCalls.end());
    EXPECT_EQ(d->hostMethods(), twice);
    EXPECT_EQ(whichLevelSelected, 8);
    EXPECT_EQ(d->sceneName(), "LevelScreenSC");  // unplugged: leads nowhere
}

// The caption points lie clear of the buttons: button 1 is centred at y 723 and its listed picture
// is 150 high, so it ends at 798, while the touch on its caption is at 840. Buttons therefore
// answer on their own picture only, not on the caption above it.
TEST(LevelScreens, TouchesOutsideTheButtonsAndTheBackKeyDoNothing) {
    // The background, the centre picture away from the buttons, a caption.
    const eng::Vec2 spots[] = {{50, 50}, {384, 900}, {384, 350}, {143, 840}, {608, 570}};
    for (auto factory : {&LevelScreenHC::createScene, &LevelScreenSC::createScene}) {
        auto d = launchGame();
        showScene(*d, factory);
        const std::string name = d->sceneName();
        d->clearEvents();
        for (const eng::Vec2& p : spots) d->tap(p.x, p.y);
        d->backKey();
        // A replaced scene appears on a following frame, so the name is compared only after frames
        // have run.
        d->frames(2);
        EXPECT_EQ(d->sceneName(), name);
        EXPECT_TRUE(d->hostCalls().empty()) << name;
        EXPECT_EQ(whichLevelSelected, 0);
        EXPECT_EQ(WhichLevel, 0);
    }
}
