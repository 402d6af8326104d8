// The exit popup over a room: what the opening does, what its buttons do on
// touch-down, and that nothing beneath it moves or answers while it is open.
#include "app/globals.h"
#include "engine/runtime/director.h"
#include "engine/scene/button.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"
#include "tests/kit/kit_support.h"

namespace kit_testing {
namespace {

using eng::Vec2;
using Strings = std::vector<std::string>;

// Touch points only need to land on a button, so they are rounded: kYes uses 132 where the sprite
// sits at 131.999313. kBoard lies on the text board, which is not a button.
constexpr Vec2 kLevel{53, 965};
constexpr Vec2 kYes{132, 80};
constexpr Vec2 kNo{636, 80};
constexpr Vec2 kMore{387, 80};
constexpr Vec2 kBoard{383, 300};
// No hides the popup by moving its children here, far off screen, and leaves the popup itself
// attached to the panel.
constexpr Vec2 kParked{10000, 10000};

class ExitPopUpTest : public KitTest {
  protected:
    // Taps the level button and answers the popup it opened.
    Exit_PopUp_Ad_View* open() {
        // The newest popup is the last one found, so parked ones come before it. If a tap opened
        // nothing while a parked popup exists, this would return the parked one, so a test that
        // opens twice must compare the two pointers.
        d->tap(kLevel.x, kLevel.y);
        auto popups = popupsOf(room->panel);
        return popups.empty() ? nullptr : popups.back();
    }
    // The finger stays down, so whatever follows was caused by touch-down alone. A test that taps
    // again afterwards has to lift it first.
    void press(Vec2 p) {
        d->down(p.x, p.y);
        d->frames(1);
    }
    // Children are in layout order: 0 background, 1 text board, 2 yes, 3 no, 4 more games. The
    // cast is unchecked, while at() throws on an index past the end.
    static eng::Sprite* node(Exit_PopUp_Ad_View* popup, std::size_t i) {
        return static_cast<eng::Sprite*>(popup->getChildren().at(i));
    }
};

// Narrows the double to float in one step, so the positions can be compared exactly rather than
// within a tolerance.
float scaled(double v) {
    return static_cast<float>(1.0 * v);
}

TEST_F(ExitPopUpTest, LayoutInOrderWithItsFractionalPositions) {
    Exit_PopUp_Ad_View* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getChildren().size(), 5u);
    struct Row {
        const char* image;
        bool button;
        Vec2 position;
    };
    const Row rows[] = {
        {"exit_popup_tranperent_bg.png", true, {384, 512}},
        {"Pop-up-with-Text.png", false, {scaled(382.999146), 300}},
        {"exit_popup_yes_button.png", true, {scaled(131.999313), scaled(80.000183)}},
        {"exit_popup_no_button.png", true, {scaled(635.999023), scaled(80.000183)}},
        {"exit_more_game.png", true, {scaled(386.999176), 80}},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].image);
        EXPECT_EQ(node(popup, i)->getTexture(), rows[i].image);
        // The background is a button too, unlike the text board, so a cast to Button tells the two
        // kinds apart.
        EXPECT_EQ(dynamic_cast<eng::Button*>(node(popup, i)) != nullptr, rows[i].button);
        EXPECT_EQ(node(popup, i)->getPosition(), rows[i].position);
        EXPECT_EQ(node(popup, i)->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
    EXPECT_FLOAT_EQ(node(popup, 1)->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(node(popup, 1)->getScaleY(), 0.6f);
    EXPECT_EQ(popup->getParent(), room->panel);
    EXPECT_EQ(popup->getLocalZOrder(), 100);
}

TEST_F(ExitPopUpTest, OpeningPausesSoundsAndEngineButLeavesTheMusicAndTouches) {
    eng::MusicPlayer::instance().play2d("mainbg.mp3", true, 0.5f);  // as start-up does
    room->panel->PlaySound("loop.mp3", true);
    // The id has to be read before the popup opens, because the tap on the level button plays a
    // sound of its own and would then be the last entry.
    const unsigned loopId = d->sounds().back().id;
    d->clearEvents();

    ASSERT_NE(open(), nullptr);
    // The tap sound is played before pauseAll. The whole list is compared, so an extra, missing or
    // reordered call fails here.
    EXPECT_EQ(timeline(*d), (Strings{"play put.mp3", "pauseAll", "pauseMusic", "Pause",
                                     "showIconAd", "hideBanner", "showRectangleBanner"}));
    EXPECT_EQ(d->hostCalls().at(0).args, (std::vector<int>{0, 1920, 0, 0}));
    EXPECT_EQ(d->hostCalls().at(2).args, std::vector<int>{1});
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(eng::Director::instance().isPaused());
    EXPECT_TRUE(eng::EffectPlayer::instance().isPaused(loopId));
    // Although pauseMusic appears in the timeline, the player still reports the start-up track as
    // playing.
    EXPECT_TRUE(eng::MusicPlayer::instance().isPlaying());
    EXPECT_EQ(eng::MusicPlayer::instance().currentFile(), "mainbg.mp3");

    // Touches still land: more games answers as often as it is pressed.
    d->clearEvents();
    for (int i = 0; i < 3; ++i) d->tap(kMore.x, kMore.y);
    EXPECT_EQ(d->hostMethods(), (Strings{"moreApps", "moreApps", "moreApps"}));
    EXPECT_EQ(open_check, 1);
}

TEST_F(ExitPopUpTest, TheSceneBeneathStandsStillWhileItIsOpen) {
    // Arrow 2 is child 3 of the pointer layer, because the round marker and the hand take places 0
    // and 1.
    room->hint->ShowMultiArrowHint(2, {400, 400});
    room->particle->showParticle({200, 200}, false, 0.5f);
    d->frames(10);
    ASSERT_NE(open(), nullptr);
    const Vec2 arrowAt = room->hint->getChildren()[3]->getPosition();
    // runTo takes a point on the test's clock, so a wait is written as elapsed() plus its length.
    // Three seconds is far more than the particle's 0.5 second delay, so an empty emitter shows
    // that the delay is held too.
    runTo(elapsed() + 3.0);
    EXPECT_EQ(room->hint->getChildren()[3]->getPosition(), arrowAt);
    EXPECT_TRUE(room->particle->getChildren().empty());

    press(kNo);
    // The ten frames before opening plus this half second outlast the particle's delay, so its one
    // child must now exist.
    runTo(elapsed() + 0.5);
    EXPECT_EQ(room->particle->getChildren().size(), 1u);
    EXPECT_NE(room->hint->getChildren()[3]->getPosition(), arrowAt);
}

TEST_F(ExitPopUpTest, YesActsOnTouchDownAndLeavesForTheWorldScreen) {
    room->panel->PlaySound("loop.mp3", true);
    const unsigned loopId = d->sounds().back().id;
    ASSERT_NE(open(), nullptr);
    d->clearEvents();
    press(kYes);
    // The world screen's own set-up calls follow; the popup's come first.
    const Strings t = timeline(*d);
    // Six entries are compared from the front and the scene change is read from the back, so there
    // must be at least seven for the two not to overlap.
    ASSERT_GE(t.size(), 7u);
    // stopAll comes before resumeAll, so the level's loop is already ended when sounds are
    // resumed.
    EXPECT_EQ(Strings(t.begin(), t.begin() + 6),
              (Strings{"stopAll", "Resume", "interstitialAd", "rectangleBannerHide", "resumeAll",
                       "resumeMusic"}));
    EXPECT_EQ(t.back(), "scene SelectionScreen");
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(eng::Director::instance().isPaused());
    EXPECT_EQ(d->sceneName(), "SelectionScreen");
    // The level's sounds are gone for good, not merely resumed.
    EXPECT_FALSE(eng::EffectPlayer::instance().isPlaying(loopId));
    // The popup does not ask for the top banner again.
    EXPECT_EQ(hostCount(*d, "bannerAdTop"), 0);
    for (const headless::Event& e : d->events()) {
        if (e.type == headless::Event::Type::Scene) {
            // A fade of zero means the world screen replaces the level at once.
            EXPECT_EQ(e.fade, 0.f);
        }
    }
}

TEST_F(ExitPopUpTest, NoActsOnTouchDownAndParksThePopup) {
    Exit_PopUp_Ad_View* popup = open();
    ASSERT_NE(popup, nullptr);
    d->clearEvents();
    press(kNo);
    // Unlike Yes, this path has no stopAll, so the level's paused sounds can carry on, and it asks
    // for the top banner again.
    EXPECT_EQ(timeline(*d), (Strings{"resumeAll", "resumeMusic", "Resume", "rectangleBannerHide",
                                     "bannerAdTop"}));
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(eng::Director::instance().isPaused());
    for (eng::Node* n : popup->getChildren()) EXPECT_EQ(n->getPosition(), kParked);
    EXPECT_EQ(popup->getParent(), room->panel);

    // Sliding away and lifting the finger elsewhere changes nothing more;
    // the room gets touches again.
    d->clearEvents();
    d->move(kYes.x, kYes.y);
    d->frames(1);
    d->up(kBoard.x, kBoard.y);
    d->frames(1);
    EXPECT_TRUE(timeline(*d).empty());
    const int before = room->touchesBegan;
    d->tap(400, 500);
    EXPECT_EQ(room->touchesBegan, before + 1);
}

TEST_F(ExitPopUpTest, NoThenTheLevelButtonAgainBuildsASecondPopupOverTheParkedOne) {
    Exit_PopUp_Ad_View* first = open();
    ASSERT_NE(first, nullptr);
    press(kNo);
    // press() left the finger down on No; it is lifted before open() taps again.
    d->up(kNo.x, kNo.y);
    runTo(elapsed() + 1.2);  // the level button's bounce is over

    d->clearEvents();
    Exit_PopUp_Ad_View* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    auto popups = popupsOf(room->panel);
    // Opening again does not reuse or remove the parked popup, so the panel now holds both, oldest
    // first.
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0], first);
    EXPECT_EQ(node(first, 0)->getPosition(), kParked);
    EXPECT_EQ(node(second, 0)->getPosition(), Vec2(384, 512));
    EXPECT_EQ(open_check, 1);
    // Events were cleared before the second opening, so this counts that opening alone.
    EXPECT_EQ(hostCount(*d, "showRectangleBanner"), 1);

    // The new popup answers, the parked one does not.
    d->clearEvents();
    press(kNo);
    // If the parked popup still answered as well, this count would be 2.
    EXPECT_EQ(hostCount(*d, "bannerAdTop"), 1);
    EXPECT_EQ(node(second, 2)->getPosition(), kParked);
}

TEST_F(ExitPopUpTest, TouchesOffItsButtonsReachNothingBeneath) {
    ASSERT_NE(open(), nullptr);
    d->clearEvents();
    const int before = room->touchesBegan;
    eng::Node* levelButton = room->panel->getChildren().at(0);
    // Read after opening, so this is the scale at which the pause froze the bounce. An equal value
    // later means that the bounce neither moved on nor started again.
    const float levelScale = levelButton->getScale();
    for (Vec2 p : {kLevel, kBoard, Vec2{723, 979}, Vec2{153, 965}, Vec2{700, 900}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        d->tap(p.x, p.y);
    }
    // A touch that goes down off the buttons and slides onto one is not a
    // press of it.
    for (Vec2 p : {kYes, kNo, kMore}) {
        // Each slide begins on the text board, so the button under the finger at the end never
        // received the touch-down.
        d->down(kBoard.x, kBoard.y);
        d->frames(1);
        d->move(p.x, p.y);
        d->frames(1);
        d->up(p.x, p.y);
        d->frames(1);
    }
    // The taps included the level button's own place; had it answered, a second popup would be
    // here.
    EXPECT_EQ(popupsOf(room->panel).size(), 1u);
    EXPECT_EQ(room->touchesBegan, before);
    EXPECT_EQ(levelButton->getScale(), levelScale);
    EXPECT_EQ(levelButton->getNumberOfRunningActions(), 1u);  // the opening bounce, held
    EXPECT_TRUE(timeline(*d).empty());
    EXPECT_EQ(d->sceneName(), "KitRoom");
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(eng::Director::instance().isPaused());
}

TEST_F(ExitPopUpTest, TheOpeningStepsDoNothingWhileAPopupIsOpen) {
    // The flag is set by hand with no popup present, which shows that the flag alone blocks
    // opening, from the panel and from the room alike.
    open_check = 1;
    EXPECT_EQ(openExitPopUp(room->panel), nullptr);
    EXPECT_EQ(openExitPopUp(room), nullptr);
    d->frames(1);
    EXPECT_TRUE(timeline(*d).empty());
    EXPECT_TRUE(popupsOf(room->panel).empty());
    // The blocked call must return before it pauses anything, since no popup would be there to
    // resume the level.
    EXPECT_FALSE(eng::Director::instance().isPaused());
}

TEST_F(ExitPopUpTest, AFactoryThatFailsLeavesTheLevelRunning) {
    room->panel->PlaySound("loop.mp3", true);
    const unsigned loopId = d->sounds().back().id;
    d->clearEvents();

    // Pausing happens before the factory runs, so a null popup has to be followed by undoing all
    // three pauses. No ad call appears, as those belong to an opening that succeeded.
    EXPECT_EQ(openExitPopUp(room->panel, []() -> Exit_PopUp_Ad_View* { return nullptr; }), nullptr);
    EXPECT_EQ(timeline(*d),
              (Strings{"pauseAll", "pauseMusic", "Pause", "resumeMusic", "resumeAll", "Resume"}));
    // Were the flag left at 1, the level button could never open a popup again, which the end of
    // this test tries.
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(eng::Director::instance().isPaused());
    EXPECT_TRUE(eng::EffectPlayer::instance().isPlaying(loopId));
    EXPECT_TRUE(popupsOf(room->panel).empty());

    // The level goes on and its level button still opens a real popup.
    runTo(elapsed() + 0.5);
    EXPECT_NE(open(), nullptr);
    EXPECT_EQ(open_check, 1);
}

}  // namespace
}  // namespace kit_testing
