// The first screen: the logo's timeline and sounds, the bar's steps, and the
// two buttons that answer only once they have grown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Loading_Screen.h"
#include "engine/scene/progress_bar.h"
#include "tests/app/app_support.h"

using app_testing::launchGame;

namespace {

// One frame at 60 frames a second, the unit of the time tolerances below. The tests look at the
// game between frames, so an event planned for 0.5 s may be recorded a frame or so away from it.
constexpr double kFrame = 1.0 / 60.0;

eng::ProgressBar* bar(const headless::Driver& d) {
    return dynamic_cast<eng::ProgressBar*>(d.findOneByImage("Loading_progress-top.png"));
}

// Runs until the bar is full and the buttons have grown.
void waitForButtons(headless::Driver& d) {
    // The bar is full at about 7.2 s, the buttons start about 0.1 s later and play takes 2 s to
    // settle, so all is at rest by about 9.3 s. A slower bar or growth needs a longer wait here.
    d.wait(10);
}

}  // namespace

TEST(LoadingScreen, IsTheFirstScene) {
    auto d = launchGame();
    d->frames(1);
    EXPECT_EQ(d->sceneName(), "Loading_Screen");
}

TEST(LoadingScreen, WhooshTwiceHalfASecondApartTheSecondWithTheChime) {
    auto d = launchGame();
    d->wait(9);  // bar full, buttons grown, nothing pressed
    const std::vector<double> woosh = app_testing::effectTimes(*d, "woosh-03.mp3");
    const std::vector<double> chime = app_testing::effectTimes(*d, "Chime.mp3");
    ASSERT_EQ(woosh.size(), 2u);
    ASSERT_EQ(chime.size(), 1u);
    EXPECT_NEAR(woosh[0], 0.5, 1.5 * kFrame);
    EXPECT_NEAR(woosh[1], 1.0, 1.5 * kFrame);
    // Exact equality is meant: the chime has to sound on the same frame as the second whoosh, not
    // merely near it.
    EXPECT_DOUBLE_EQ(chime[0], woosh[1]);
    EXPECT_EQ(d->effectFiles(),
              (std::vector<std::string>{"woosh-03.mp3", "woosh-03.mp3", "Chime.mp3"}));
}

TEST(LoadingScreen, LogoDropsInAndSettles) {
    auto d = launchGame();
    d->frames(1);
    eng::Node* g = d->findOneByImage("Loading_g.png");
    eng::Node* o = d->findOneByImage("Loading_o.png");
    eng::Node* first = d->findOneByImage("Loading_zindly.png");
    eng::Node* second = d->findOneByImage("Loading_games.png");
    ASSERT_TRUE(g && o && first && second);
    // Above the window and beside it at the start (g drops from the first
    // frame on).
    EXPECT_GT(g->getPositionY(), 1024);
    // o waits until 0.5 s, so its start can be compared exactly, while g has already moved and
    // gets just a lower bound.
    EXPECT_EQ(o->getPosition(), eng::Vec2(418, 1876));
    EXPECT_EQ(first->getPosition(), eng::Vec2(-371, 700));
    EXPECT_EQ(second->getPosition(), eng::Vec2(1382, 576));

    d->wait(2.3);
    EXPECT_NEAR(g->getPositionX(), 315, 1e-3);
    EXPECT_NEAR(g->getPositionY(), 840, 1e-3);
    EXPECT_NEAR(g->getRotation(), 720, 1e-3);
    EXPECT_NEAR(o->getPositionX(), 418, 1e-3);
    EXPECT_NEAR(o->getPositionY(), 835, 1);
    EXPECT_NEAR(o->getRotation(), 720, 1e-3);
    EXPECT_NEAR(first->getPositionX(), 371, 1e-3);
    EXPECT_NEAR(first->getPositionY(), 700, 1e-3);
    EXPECT_NEAR(second->getPositionX(), 382, 1e-3);
    EXPECT_NEAR(second->getPositionY(), 576, 1e-3);
}

TEST(LoadingScreen, BarFillsInStepsOfTwoAndTheButtonsGrowOnTheNextTick) {
    auto d = launchGame();
    d->frames(1);
    eng::ProgressBar* b = bar(*d);
    eng::Node* play = d->findOneByImage("Loading_play.png");
    eng::Node* more = d->findOneByImage("Loading_more-games.png");
    ASSERT_TRUE(b && play && more);

    // The list starts with the empty bar and grows on a change of value, so frames without a tick
    // leave no trace, while a skipped or backward step makes it differ from the expected list.
    std::vector<float> seen{b->getPercentage()};
    double firstStep = 0, fullAt = 0, growAt = 0;
    // growAt stays 0 until the buttons show, which ends the loop. The limit of 600 frames, ten
    // seconds, ends it if they do not.
    for (int i = 0; i < 10 * 60 && growAt == 0; ++i) {
        d->frames(1);
        const float p = b->getPercentage();
        if (p != seen.back()) {
            // This has to look at the last value before the new one is pushed: leaving 0 marks the
            // first step.
            if (seen.back() == 0) firstStep = d->time();
            if (p == 100) fullAt = d->time();
            seen.push_back(p);
        }
        if (play->getScale() > 0) {
            growAt = d->time();
            EXPECT_GT(more->getScale(), 0);
        } else {
            EXPECT_EQ(more->getScale(), 0);
        }
    }
    std::vector<float> expected;
    for (int p = 0; p <= 100; p += 2) expected.push_back(static_cast<float>(p));
    EXPECT_EQ(seen, expected);
    // The logo's last move ends at 2.2 s, the ticks come every 0.1 s.
    EXPECT_NEAR(firstStep, 2.3, 2 * kFrame);
    // From 0 to 100 by twos there are 50 steps, with 49 gaps of 0.1 s between the first and the
    // last, hence 4.9 and not 5.
    EXPECT_NEAR(fullAt - firstStep, 4.9, 2 * kFrame);
    // The buttons start on the first tick after the bar reached 100.
    EXPECT_NEAR(growAt - fullAt, 0.1 + kFrame, 2 * kFrame);

    d->wait(3);
    EXPECT_EQ(b->getPercentage(), 100);
    EXPECT_FLOAT_EQ(play->getScaleX(), 1);
    EXPECT_FLOAT_EQ(play->getScaleY(), 1);
    EXPECT_FLOAT_EQ(more->getScale(), 1);
}

TEST(LoadingScreen, CarRidesAlongTheBarAndArrivesAboutASecondAfterItIsFull) {
    auto d = launchGame();
    d->frames(1);
    eng::Node* car = d->findOneByImage("Loading_progres-car.png");
    ASSERT_TRUE(car);
    d->wait(2.1);
    EXPECT_EQ(car->getPosition(), eng::Vec2(184, 454));
    d->wait(3.1);  // 5.2 s: half-way
    // The middle of 184 and 641 is 412.5. Being half-way at 5.2 s on a ride that begins near 2.2 s
    // puts the arrival near 8.2 s, a second after the bar is full. That is about 1.3 points a
    // frame, so the tolerance of 2 allows for a frame and a half.
    EXPECT_NEAR(car->getPositionX(), (184 + 641) / 2.f, 2);
    d->wait(3.1);  // 8.3 s
    EXPECT_NEAR(car->getPositionX(), 641, 1e-3);
    EXPECT_NEAR(car->getPositionY(), 439, 1e-3);
}

TEST(LoadingScreen, TouchesBeforeTheButtonsHaveGrownDoNothing) {
    auto d = launchGame();
    const eng::Vec2 spots[] = {{393, 287}, {679, 179}, {384, 512}};
    for (double at : {0.3, 2.0, 5.0, 7.1}) {
        // The list holds clock times, so the wait is the difference. Time used up by the taps does
        // not add up from one round to the next.
        d->wait(at - d->time());
        for (const eng::Vec2& p : spots) d->tap(p.x, p.y);
    }
    d->frames(1);
    EXPECT_EQ(d->sceneName(), "Loading_Screen");
    EXPECT_TRUE(d->hostCalls().empty());
    EXPECT_TRUE(app_testing::effectTimes(*d, "button_press.mp3").empty());
}

TEST(LoadingScreen, PlayAnswersOnceItHasGrown) {
    auto d = launchGame();
    d->frames(1);
    eng::Node* play = d->findOneByImage("Loading_play.png");
    ASSERT_TRUE(play);
    // Nothing else in the loop runs frames, so it counts on the tap to move the clock on. The 10 s
    // limit ends it if the button does not grow.
    while (play->getScale() == 0 && d->time() < 10) {
        d->tap(393, 287);
        ASSERT_EQ(d->sceneName(), "Loading_Screen");
    }
    d->frames(30);  // well grown now
    d->tap(393, 287);
    EXPECT_EQ(d->sceneName(), "MainScreen");
}

TEST(LoadingScreen, PlayAsksForTheOverlayAdThenOpensMainScreen) {
    auto d = launchGame();
    waitForButtons(*d);
    // Drops the whooshes and the chime of the launch, so that the first effect found below is the
    // one the touch plays.
    d->clearEvents();
    d->down(393, 287);
    d->frames(1);
    EXPECT_EQ(d->sceneName(), "MainScreen");
    const int ad = app_testing::firstEvent(*d, headless::Event::Type::Host, "ShowAlertAD");
    const int scene = app_testing::firstEvent(*d, headless::Event::Type::Scene, "MainScreen");
    ASSERT_GE(ad, 0);
    ASSERT_GE(scene, 0);
    // firstEvent gives positions in the event list, so the smaller one came first: the ad is asked
    // for before the scene changes.
    EXPECT_LT(ad, scene);
    EXPECT_EQ(d->events()[scene].fade, 0.f);
    EXPECT_EQ(app_testing::callsOf(*d, "ShowAlertAD").size(), 1u);
    ASSERT_FALSE(d->effectFiles().empty());
    EXPECT_EQ(d->effectFiles().front(), "button_press.mp3");
}

TEST(LoadingScreen, MoreGamesOpensThePageEveryTimeAndTheScreenStays) {
    auto d = launchGame();
    waitForButtons(*d);
    d->clearEvents();
    for (int i = 0; i < 3; ++i) d->tap(679, 179);
    EXPECT_EQ(d->sceneName(), "Loading_Screen");
    EXPECT_EQ(d->hostMethods(), (std::vector<std::string>{"moreApps", "moreApps", "moreApps"}));
    EXPECT_EQ(app_testing::effectTimes(*d, "button_press.mp3").size(), 3u);
}

TEST(LoadingScreen, BackKeyDoesNothing) {
    auto d = launchGame();
    waitForButtons(*d);
    d->clearEvents();
    d->backKey();
    d->frames(5);
    EXPECT_EQ(d->sceneName(), "Loading_Screen");
    EXPECT_TRUE(d->events().empty());
}

TEST(LoadingScreen, LayoutBeforeTheFirstFrame) {
    auto d = launchGame();
    // A second scene, built by hand and not shown. No frame runs on it, so the values are those of
    // its set-up, before any move has started.
    eng::Scene* scene = Loading_Screen::createScene();
    eng::Node* layer = app_testing::layerOf(scene);
    // Stretched by the two factors, which are 1 under the design size; the
    // buttons wait at scale 0.
    app_testing::expectLayout(layer, {
                                         {"loading-screen-bg.png", {384, 512}},
                                         {"Loading_g.png", {315, 1881}},
                                         {"Loading_o.png", {418, 1876}},
                                         {"Loading_zindly.png", {-371, 741 - 41}},
                                         {"Loading_games.png", {1382, 617 - 41}},
                                         {"Loading_progress-back.png", {385, 445}},
                                         {"Loading_progress-top.png", {385, 445}},
                                         {"Loading_progres-car.png", {184, 454}},
                                         {"Loading_more-games.png", {679, 179}, 0},
                                         {"Loading_play.png", {393, 287}, 0},
                                     });
    ASSERT_TRUE(layer);
    // The count guards the index below. The children stand in the order of the rows above, so
    // number 6 is the filling part of the bar, after the background, four logo pieces and the
    // bar's back.
    ASSERT_EQ(layer->getChildren().size(), 10u);
    auto* b = dynamic_cast<eng::ProgressBar*>(layer->getChildren()[6]);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getType(), eng::ProgressBar::Type::Bar);
    // A midpoint at x 0 and a change rate of 1 across and 0 up make the fill run from the left
    // edge to the right at full height.
    EXPECT_EQ(b->getMidpoint(), (eng::Vec2{0, 1}));
    EXPECT_EQ(b->getBarChangeRate(), (eng::Vec2{1, 0}));
    EXPECT_EQ(b->getPercentage(), 0);
}

// The logo's timeline: where each piece waits, where it passes and how its
// moves are eased (the elastic drop swings past its mark, the back-out moves
// overshoot theirs).
TEST(LoadingScreen, LogoPiecesWaitTheirDelaysAndMoveWithTheirEasing) {
    auto d = launchGame();
    d->frames(1);
    eng::Node* g = d->findOneByImage("Loading_g.png");
    eng::Node* o = d->findOneByImage("Loading_o.png");
    eng::Node* first = d->findOneByImage("Loading_zindly.png");
    eng::Node* second = d->findOneByImage("Loading_games.png");
    ASSERT_TRUE(g && o && first && second);

    struct Sample {
        double t;
        eng::Vec2 g, o, first, second;
        float gTurn, oTurn;
    };
    std::vector<Sample> samples;
    while (d->time() < 2.4) {
        samples.push_back({d->time(), g->getPosition(), o->getPosition(), first->getPosition(),
                           second->getPosition(), g->getRotation(), o->getRotation()});
        d->frames(1);
    }
    // The extreme of one coordinate over a time window.
    auto extreme = [&samples](double from, double to, auto pick, bool wantMax) {
        // Starting from the far end means that an empty window returns a value that fails the
        // checks below: 1e9 for a minimum that must be small, -1e9 for a maximum that must be
        // large.
        float best = wantMax ? -1e9f : 1e9f;
        for (const Sample& s : samples) {
            if (s.t < from || s.t > to) continue;
            const float v = pick(s);
            best = wantMax ? std::max(best, v) : std::min(best, v);
        }
        return best;
    };
    // Finds the sample nearest to t, at most half a frame away within the recorded time. It starts
    // from the first sample, so the list must not be empty, and a tie keeps the earlier one.
    auto at = [&samples](double t) -> const Sample& {
        const Sample* best = &samples.front();
        for (const Sample& s : samples) {
            if (std::abs(s.t - t) < std::abs(best->t - t)) best = &s;
        }
        return *best;
    };

    // Waiting out the delays.
    EXPECT_EQ(at(0.45).o, eng::Vec2(418, 1876));
    // The times here lie 0.05 s, three frames, before the piece sets off: 1.0 s for the first word
    // and the turns, 1.2 s for the second word.
    EXPECT_EQ(at(0.95).first, eng::Vec2(-371, 700));
    EXPECT_EQ(at(1.15).second, eng::Vec2(1382, 576));
    EXPECT_EQ(at(0.95).gTurn, 0);
    EXPECT_EQ(at(0.95).oTurn, 0);
    // Both letters turn twice round between 1 s and 1.5 s, evenly.
    EXPECT_NEAR(at(1.25).gTurn, 360, 30);
    // 720 degrees in 0.5 s are 24 degrees a frame, so the tolerance of 30 allows for a little over
    // one frame.
    EXPECT_NEAR(at(1.25).oTurn, 360, 30);
    EXPECT_NEAR(at(1.55).gTurn, 720, 1e-3);
    // g: the elastic drop swings far below its mark before 1 s, then the
    // bounce overshoots 909 on the way up and 840 on the way down.
    EXPECT_LT(extreme(
                  0, 1.0, [](const Sample& s) { return s.g.y; }, false),
              650);
    // The drop aims at 700, not at the final 840, and has nearly calmed down here; the bounce
    // takes over from there at 1 s.
    EXPECT_NEAR(at(0.99).g.y, 700, 3);
    EXPECT_GT(extreme(
                  1.0, 1.5, [](const Sample& s) { return s.g.y; }, true),
              915);
    EXPECT_LT(extreme(
                  1.5, 2.0, [](const Sample& s) { return s.g.y; }, false),
              837);
    EXPECT_NEAR(at(2.05).g.y, 840, 1e-3);
    // o: its drop starts at 0.5 s and swings below its mark too.
    EXPECT_LT(extreme(
                  0.5, 1.0, [](const Sample& s) { return s.o.y; }, false),
              650);
    EXPECT_NEAR(at(2.05).o.y, 835, 1);
    // The words slide in past their marks and settle.
    EXPECT_GT(extreme(
                  1.0, 2.0, [](const Sample& s) { return s.first.x; }, true),
              391);
    EXPECT_NEAR(at(2.05).first.x, 371, 1e-3);
    // This word comes from the right, so passing its mark shows as a minimum, at least 20 points
    // beyond 382. The first word comes from the left and shows it as a maximum, at least 20 points
    // beyond 371.
    EXPECT_LT(extreme(
                  1.2, 2.2, [](const Sample& s) { return s.second.x; }, false),
              362);
    EXPECT_NEAR(samples.back().second.x, 382, 1e-3);
}

// Play grows to 1.1 in 1 s and back to 1 in 1 s; more-games does the same
// in 0.3 s and 0.3 s.
TEST(LoadingScreen, ButtonsGrowPastTheirSizeAndSettle) {
    auto d = launchGame();
    d->frames(1);
    eng::Node* play = d->findOneByImage("Loading_play.png");
    eng::Node* more = d->findOneByImage("Loading_more-games.png");
    ASSERT_TRUE(play && more);
    while (play->getScale() == 0 && d->time() < 10) d->frames(1);
    // The loop above stops on the first frame with a visible scale, so the growth began one frame
    // earlier.
    const double start = d->time() - kFrame;

    float playPeak = 0, morePeak = 0;
    double playPeakAt = 0, morePeakAt = 0;
    double moreSettledAt = 0, playSettledAt = 0;
    while (d->time() < start + 2.5) {
        if (play->getScale() > playPeak) playPeak = play->getScale(), playPeakAt = d->time();
        if (more->getScale() > morePeak) morePeak = more->getScale(), morePeakAt = d->time();
        // The scale passes 1 on its way up as well, so settling counts only once the peak has gone
        // beyond 1.05.
        if (moreSettledAt == 0 && morePeak > 1.05f && more->getScale() == 1)
            moreSettledAt = d->time();
        if (playSettledAt == 0 && playPeak > 1.05f && play->getScale() == 1)
            playSettledAt = d->time();
        EXPECT_EQ(play->getScaleX(), play->getScaleY());
        EXPECT_EQ(more->getScaleX(), more->getScaleY());
        d->frames(1);
    }
    EXPECT_NEAR(playPeak, 1.1f, 0.02f);
    EXPECT_NEAR(playPeakAt - start, 1.0, 2 * kFrame);
    EXPECT_NEAR(playSettledAt - start, 2.0, 2 * kFrame);
    // The scale covers 1.1 in 0.3 s, 18 frames, about 0.06 a frame, so the peak may fall between
    // two frames and be seen that much lower. Play covers about 0.018 a frame, which fits its
    // narrower 0.02.
    EXPECT_NEAR(morePeak, 1.1f, 0.07f);
    EXPECT_NEAR(morePeakAt - start, 0.3, 2 * kFrame);
    EXPECT_NEAR(moreSettledAt - start, 0.6, 2 * kFrame);
}
