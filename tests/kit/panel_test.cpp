// The in-scene panel: its buttons under a child's finger, the progress bar a
// room drives, and the sound operations behind the soundPlay gate.
#include <set>

#include "app/globals.h"
#include "engine/motion/basic_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"
#include "tests/kit/kit_support.h"

namespace kit_testing {
namespace {

using eng::Vec2;

// The same constants are tapped through the driver and compared with node positions, so both use
// the scene's coordinates and not the pixels of the 1080 by 1920 frame.
constexpr Vec2 kLevel{53, 965};
constexpr Vec2 kNextTop{723, 979};  // 768 - 90/2, 1024 - 90/2
constexpr Vec2 kMore{153, 965};

class PanelTest : public KitTest {
  protected:
    // The index is the order in which the panel holds its children, and the cast is unchecked.
    // LayoutInOrder pins the first five, so a button inserted among them shifts these accessors
    // too.
    eng::Sprite* child(std::size_t i) const {
        return static_cast<eng::Sprite*>(room->panel->getChildren().at(i));
    }
    eng::Sprite* levelButton() const { return child(0); }
    eng::Sprite* nextBottom() const { return child(2); }
    eng::Sprite* frame() const { return child(4); }
    eng::ProgressBar* bar() const {
        return static_cast<eng::ProgressBar*>(frame()->getChildren().at(0));
    }
    int count(const std::string& file) const {
        int n = 0;
        for (const std::string& f : played(*d)) n += f == file;
        return n;
    }
    // Leaves the finger down; the frame lets the touch take effect before the test looks.
    void press(Vec2 p) {
        d->down(p.x, p.y);
        d->frames(1);
    }
    void release(Vec2 p) {
        d->up(p.x, p.y);
        d->frames(1);
    }
};

TEST_F(PanelTest, LayoutInOrder) {
    ASSERT_EQ(room->panel->getChildren().size(), 5u);
    EXPECT_EQ(room->panel->getLocalZOrder(), 100);
    struct Row {
        const char* image;
        Vec2 position;
        float scale;
    };
    const Row rows[] = {
        {"UI_level.png", kLevel, 1.f},
        {"UI_next.png", kNextTop, 1.f},
        {"UI_next.png", {723, 45}, 0.f},
        {"more_games.png", kMore, 1.f},
        {"Progress-bar-back.png", {384, -100}, 1.f},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].image);
        EXPECT_EQ(child(i)->getTexture(), rows[i].image);
        EXPECT_EQ(child(i)->getPosition(), rows[i].position);
        EXPECT_EQ(child(i)->getScale(), rows[i].scale);
        EXPECT_EQ(child(i)->getLocalZOrder(), 0);
    }
    // Ties the public pointer to the second child, which later tests move and hide through it.
    EXPECT_EQ(child(1), room->panel->UI_next_top);
    EXPECT_EQ(bar()->getTexture(), "Progress-bar-front.png");
    EXPECT_EQ(bar()->getPosition(), Vec2(170, 20));
    EXPECT_EQ(bar()->getType(), eng::ProgressBar::Type::Bar);
    EXPECT_EQ(bar()->getBarChangeRate(), Vec2(1, 0));
    EXPECT_EQ(bar()->getMidpoint(), Vec2(0, 1));
    EXPECT_TRUE(soundPlay);
}

TEST_F(PanelTest, TheNextButtonsTakeTheirCornersFromTheLevelButtonAndTheirOwnWidth) {
    // Pictures of different sizes tell the widths apart: the top button's x
    // comes from half the level button's width, its y and the bottom
    // button's both coordinates from half its own width.
    d.reset();
    // With UI_level.png 80 wide and UI_next.png 96 by 60, the top button belongs at (728, 976) and
    // the bottom one at (720, 48). A y taken from the height would use 30 instead of 48.
    d = launchRoomWith(&room,
                       kitPicturesResized({{"UI_level.png", {80, 80}}, {"UI_next.png", {96, 60}}}));
    EXPECT_EQ(room->panel->UI_next_top->getPosition(), Vec2(768 - 40, 1024 - 48));
    EXPECT_EQ(nextBottom()->getPosition(), Vec2(768 - 48, 48));
    EXPECT_EQ(nextBottom()->getScale(), 0.f);
}

TEST_F(PanelTest, TheBarReadsFullUntilARoomSetsItAndSlidesInWhenAsked) {
    runTo(1.0);
    EXPECT_EQ(bar()->getPercentage(), 100.f);
    room->panel->setprogressbar(35.f);
    EXPECT_EQ(bar()->getPercentage(), 35.f);

    const double t0 = elapsed();
    // The last argument is a delay. The frame has not moved at 0.2 seconds, is under way at 0.5
    // and has arrived by 0.8, so the slide itself takes between roughly 0.25 and 0.55 seconds.
    room->panel->Moveprogressbar({384, 100}, 0.25f);
    runTo(t0 + 0.2);
    EXPECT_EQ(frame()->getPosition(), Vec2(384, -100));
    runTo(t0 + 0.5);
    EXPECT_GT(frame()->getPositionY(), -100.f);
    EXPECT_LT(frame()->getPositionY(), 100.f);
    runTo(t0 + 0.8);
    EXPECT_EQ(frame()->getPosition(), Vec2(384, 100));

    // Sent out before it arrives: the earlier move is dropped.
    room->panel->Moveprogressbar({384, -200}, 0.25f);
    room->panel->Moveprogressbar({384, -200}, 0.25f);
    runTo(t0 + 2.0);
    EXPECT_EQ(frame()->getPosition(), Vec2(384, -200));
}

TEST_F(PanelTest, ASecondTapOnTheLevelButtonWhileItBouncesIsNotAnswered) {
    // Open and close the popup; the bounce stood still while it was open.
    d->tap(kLevel.x, kLevel.y);
    ASSERT_EQ(popupsOf(room->panel).size(), 1u);
    d->tap(636, 80);  // no
    ASSERT_EQ(open_check, 0);
    // The second tap proves something only while the bounce still runs, so this is checked before
    // it.
    ASSERT_GT(levelButton()->getNumberOfRunningActions(), 0u);
    // Drops the first tap's put.mp3, so the checks below, first for no sound and later for exactly
    // one, concern the new taps alone.
    d->clearEvents();

    d->tap(kLevel.x, kLevel.y);
    EXPECT_EQ(popupsOf(room->panel).size(), 1u);
    EXPECT_EQ(open_check, 0);
    EXPECT_TRUE(played(*d).empty());
    EXPECT_FALSE(eng::Director::instance().isPaused());

    runTo(elapsed() + 1.1);  // the bounce is over
    EXPECT_FLOAT_EQ(levelButton()->getScale(), 1.f);
    d->tap(kLevel.x, kLevel.y);
    EXPECT_EQ(count("put.mp3"), 1);
    // The closed popup is still a child of the panel, so the second opening makes two, while
    // open_check is 1 for the one now open.
    EXPECT_EQ(popupsOf(room->panel).size(), 2u);
    EXPECT_EQ(open_check, 1);
}

TEST_F(PanelTest, TheLevelButtonBouncesAsItOpensThePopup) {
    press(kLevel);
    EXPECT_EQ(played(*d), std::vector<std::string>{"put.mp3"});
    EXPECT_EQ(levelButton()->getNumberOfRunningActions(), 1u);
    d->tap(636, 80);  // no: the engine runs again
    runTo(elapsed() + 0.5);
    // Half a second after the engine resumes the scale is down to about 0.9, and after about one
    // second it is back at 1. The tolerance leaves room for the frames that the tap itself may
    // run.
    EXPECT_NEAR(levelButton()->getScale(), 0.9f, 0.02f);
    runTo(elapsed() + 0.55);
    EXPECT_FLOAT_EQ(levelButton()->getScale(), 1.f);
}

// Row by row, the test shows that visibility, the node's own position and a running action each
// decide whether the press counts. The press is at kNextTop throughout, so a button moved to
// (10000, 10000) is missed.
TEST_F(PanelTest, HiddenNextButtonAnswersNothingAndShownOpensLoadingAdAtOnce) {
    struct Case {
        const char* name;
        bool visible;
        Vec2 position;
        bool busy;  // an action of the room's still runs on it
        bool opens;
    };
    const Case cases[] = {
        {"hidden", false, kNextTop, false, false},
        {"parked off screen", true, {10000, 10000}, false, false},
        {"shown, still moving", true, kNextTop, true, false},
        {"shown", true, kNextTop, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that opens Loading_AD leaves KitRoom, so each case starts from a fresh launch.
        // Resetting first ends the old driver before the new one is built; a bare assignment would
        // build the new one while the old still lived.
        d.reset();
        d = launchRoom(&room);
        room->panel->UI_next_top->setVisible(c.visible);
        room->panel->UI_next_top->setPosition(c.position);
        // Five seconds outlast the one second waited below, so the button is busy for the whole
        // check.
        if (c.busy) room->panel->UI_next_top->runAction(eng::DelayTime::create(5.f));
        d->clearEvents();

        press(kNextTop);
        if (c.opens) {
            EXPECT_EQ(d->sceneName(), "Loading_AD");
            ASSERT_FALSE(played(*d).empty());
            // Only the first sound is pinned, so the opened scene may add sounds of its own.
            EXPECT_EQ(played(*d).front(), "put.mp3");
            // Without this flag the loop would pass when no scene event was recorded at all.
            bool sawScene = false;
            for (const headless::Event& e : d->events()) {
                if (e.type != headless::Event::Type::Scene) continue;
                sawScene = true;
                EXPECT_EQ(e.name, "Loading_AD");
                EXPECT_EQ(e.fade, 0.f);
            }
            EXPECT_TRUE(sawScene);
        } else {
            EXPECT_EQ(d->sceneName(), "KitRoom");
            EXPECT_TRUE(played(*d).empty());
            release(kNextTop);
            // start_ dates from the launch in SetUp, not from this driver; measuring from
            // elapsed() cancels it out.
            runTo(elapsed() + 1.0);
            EXPECT_EQ(d->sceneName(), "KitRoom");
        }
    }
}

TEST_F(PanelTest, TheHiddenBottomNextButtonAndMoreGames) {
    // The bottom next button stands at scale 0 and answers no tap.
    d->tap(723, 45);
    EXPECT_TRUE(played(*d).empty());
    EXPECT_EQ(nextBottom()->getNumberOfRunningActions(), 0u);

    d->tap(kMore.x, kMore.y);
    // Unlike the level button, this one answers a second tap straight away.
    d->tap(kMore.x, kMore.y);
    EXPECT_EQ(count("put.mp3"), 2);
    EXPECT_EQ(hostCount(*d, "moreApps"), 2);
    EXPECT_EQ(d->sceneName(), "KitRoom");
}

TEST_F(PanelTest, ButtonsActWhenATouchBeginsOnThemAndOnlyThen) {
    d->down(kMore.x, kMore.y);
    d->frames(1);
    EXPECT_EQ(hostCount(*d, "moreApps"), 1);  // before the finger lifts
    release(kMore);
    EXPECT_EQ(hostCount(*d, "moreApps"), 1);

    // A touch that begins elsewhere and slides onto a button answers nothing,
    // however it ends there.
    for (Vec2 target : {kLevel, kNextTop, kMore}) {
        for (bool cancelled : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << target.x << "," << target.y << (cancelled ? " cancelled" : " ended"));
            d->clearEvents();
            // This point lies on none of the buttons, so the touch belongs to no button when it
            // slides over the target.
            press({400, 500});
            d->move(target.x, target.y);
            d->frames(1);
            if (cancelled) {
                d->cancel(target.x, target.y);
                d->frames(1);
            } else {
                release(target);
            }
            EXPECT_TRUE(timeline(*d).empty());
            EXPECT_TRUE(popupsOf(room->panel).empty());
            EXPECT_EQ(d->sceneName(), "KitRoom");
        }
    }
}

TEST_F(PanelTest, ATimedSoundAskedAgainWithinItsPeriodIsIgnored) {
    room->panel->PlaySound("scrub.mp3", 0.5f);
    // effectOps drops the id, so it is kept here to show later that the stop hits this very sound.
    const unsigned id = d->sounds().back().id;
    const double t0 = elapsed();
    // These frames must fit inside the 0.5 second period, or a later request would rightly play
    // again. Since the stop still arrives by 0.55 seconds after the first request, ignored
    // requests do not extend the period.
    for (int i = 0; i < 20; ++i) {  // a move event every frame
        d->frames(1);
        room->panel->PlaySound("scrub.mp3", 0.5f);
    }
    runTo(t0 + 0.45);
    EXPECT_EQ(effectOps(*d), std::vector<std::string>{"play scrub.mp3"});

    // The period ends with that very sound stopped; the next request plays.
    runTo(t0 + 0.55);
    EXPECT_EQ(effectOps(*d), (std::vector<std::string>{"play scrub.mp3", "stop"}));
    EXPECT_EQ(d->sounds().back().id, id);
    room->panel->PlaySound("scrub.mp3", 0.5f);
    EXPECT_EQ(count("scrub.mp3"), 2);
}

TEST_F(PanelTest, StoppingTheAnimationSoundIsNotGatedAndEndsTheTimedPeriod) {
    room->panel->CrySound(true);
    const unsigned cry = d->sounds().back().id;
    room->panel->PlaySound("scrub.mp3", 5.f);
    const unsigned scrub = d->sounds().back().id;

    room->panel->stopAnimEffectSound();
    EXPECT_FALSE(eng::EffectPlayer::instance().isPlaying(cry));
    // Only the crying ends; the timed sound plays on although its period is dropped, which is why
    // brush.mp3 can start while scrub.mp3 is still sounding.
    EXPECT_TRUE(eng::EffectPlayer::instance().isPlaying(scrub));
    room->panel->PlaySound("brush.mp3", 5.f);  // the period is over
    EXPECT_EQ(count("brush.mp3"), 1);

    // With soundPlay off it still stops the animation sound.
    room->panel->LaughSound(true);
    const unsigned laugh = d->sounds().back().id;
    soundPlay = false;
    room->panel->stopAnimEffectSound();
    EXPECT_FALSE(eng::EffectPlayer::instance().isPlaying(laugh));
    EXPECT_EQ(d->sounds().back().op, "stop");
    EXPECT_EQ(d->sounds().back().id, laugh);
}

TEST_F(PanelTest, NumberedSoundsDrawFromTheirWholeRange) {
    struct Case {
        const char* name;
        void (*call)(setting_penal*);
        const char* prefix;
        int count;
        bool loop;
    };
    const Case cases[] = {
        {"appreciationSound", [](setting_penal* p) { p->appreciationSound(); }, "appreciation_", 6,
         false},
        {"CrySound", [](setting_penal* p) { p->CrySound(false); }, "crying", 2, false},
        {"LaughSound", [](setting_penal* p) { p->LaughSound(true); }, "LaughSound_", 5, true},
        {"SleepingSound", [](setting_penal* p) { p->SleepingSound(true); }, "sleeping", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::string> expected;
        for (int i = 1; i <= c.count; ++i) expected.insert(c.prefix + std::to_string(i) + ".mp3");
        d->clearEvents();
        // If six files are equally likely, the chance that 200 draws miss one is below one in a
        // trillion. Comparing whole sets also catches a number outside the range.
        for (int i = 0; i < 200; ++i) c.call(room->panel);
        std::set<std::string> heard;
        for (const eng::SoundCall& s : d->sounds()) {
            heard.insert(s.file);
            EXPECT_EQ(s.loop, c.loop);
        }
        EXPECT_EQ(heard, expected);
    }
}

TEST_F(PanelTest, ATimedSoundPlaysAtOnceAfterStopAllSound) {
    room->panel->PlaySound("scrub.mp3", true, 2.f);
    d->frames(3);
    room->panel->PlaySound("scrub.mp3", true, 2.f);
    EXPECT_EQ(count("scrub.mp3"), 1);

    room->panel->stopAllSound();
    // The second argument selects the form: a float is a period, true asks for a loop. Had
    // stopAllSound left the 2 second period open, this request would be dropped like the repeat
    // above.
    room->panel->PlaySound("brush.mp3", 2.f);
    EXPECT_EQ(effectOps(*d),
              (std::vector<std::string>{"play scrub.mp3", "stopAll", "play brush.mp3"}));
    EXPECT_TRUE(d->sounds().front().loop);
    EXPECT_FALSE(d->sounds().back().loop);
}

TEST_F(PanelTest, SoundOperationsPlayTheirFilesOnlyWhileSoundPlayIsOn) {
    struct Case {
        const char* name;
        void (*call)(setting_penal*);
        const char* file;  // empty: a numbered file of a pattern
        bool loop;
    };
    const Case cases[] = {
        {"PlaySound", [](setting_penal* p) { p->PlaySound("a.mp3"); }, "a.mp3", false},
        {"PlaySound loop", [](setting_penal* p) { p->PlaySound("a.mp3", true); }, "a.mp3", true},
        {"TapSound", [](setting_penal* p) { p->TapSound(); }, "button_tap_new.mp3", false},
        {"ToolPickSound", [](setting_penal* p) { p->ToolPickSound(); }, "tool_pick_up.mp3", false},
        {"ToolDropSound", [](setting_penal* p) { p->ToolDropSound(); }, "tool_back_to_place.mp3",
         false},
        {"popup open", [](setting_penal* p) { p->popupOpenClose(true); }, "pop_up_open.mp3", false},
        {"popup close", [](setting_penal* p) { p->popupOpenClose(false); }, "pop_up_close.mp3",
         false},
        {"CrySound", [](setting_penal* p) { p->CrySound(true); }, "", true},
    };
    // On comes first so that the loop ends with soundPlay off, the state the checks after it rely
    // on.
    for (bool on : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (on ? " on" : " off"));
            soundPlay = on;
            d->clearEvents();
            c.call(room->panel);
            if (!on) {
                EXPECT_TRUE(d->sounds().empty());
                continue;
            }
            ASSERT_EQ(d->sounds().size(), 1u);
            // An empty string's first character is its terminator, so this is false for CrySound,
            // whose file is a random pick of two.
            if (*c.file) {
                EXPECT_EQ(d->sounds()[0].file, c.file);
            } else {
                EXPECT_TRUE(d->sounds()[0].file == "crying1.mp3" ||
                            d->sounds()[0].file == "crying2.mp3");
            }
            EXPECT_EQ(d->sounds()[0].loop, c.loop);
        }
    }
    // Off, even the timed form and the stops do nothing.
    room->panel->PlaySound("a.mp3", 0.5f);
    // The plain stops obey soundPlay, whereas stopAnimEffectSound works even with it off.
    room->panel->stopSound();
    room->panel->stopAllSound();
    EXPECT_TRUE(d->sounds().empty());
}

TEST_F(PanelTest, ALaterPanelSilencesWhatTheEarlierSceneLeftPlaying) {
    room->panel->PlaySound("loop.mp3", true);
    d->clearEvents();
    // This panel is never added to the scene, so the stopAll comes from creating it and not from
    // showing it.
    setting_penal* second = setting_penal::create();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(effectOps(*d), std::vector<std::string>{"stopAll"});
    EXPECT_TRUE(soundPlay);
}

TEST_F(PanelTest, TheHandOverLeadsNowhereForLevelsWithoutACleaningScene) {
    for (int level : {0, 6, 7, 11, -1}) {
        SCOPED_TRACE(level);
        whichLevelSelected = level;
        room->panel->level_btn_effect();
        runTo(elapsed() + 1.0);
        EXPECT_EQ(d->sceneName(), "KitRoom");
    }
    // Scheduled on the panel, as the hidden-object scene does.
    whichLevelSelected = 6;
    // The wait of three seconds outlasts the two second delay, so the callback has run before the
    // scene name is read.
    room->panel->scheduleOnce(&setting_penal::level_btn_effect, 2.f);
    runTo(elapsed() + 3.0);
    EXPECT_EQ(d->sceneName(), "KitRoom");
}

}  // namespace
}  // namespace kit_testing
