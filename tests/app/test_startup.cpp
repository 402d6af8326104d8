// Start-up as the host sees it: surface attributes, the render settings,
// the start music, the first scene, and background and foreground.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppDelegate.h"
#include "app/app_entry.h"
#include "app/design.h"
#include "app/globals.h"
#include "engine/core/log.h"
#include "engine/runtime/application.h"
#include "engine/runtime/director.h"
#include "tests/app/app_support.h"

using app_testing::launchGame;

// Launches the game in the headless driver and checks what the host receives: sound calls, log
// lines and scenes, all kept in the driver's event list in the order they came. Tests of later
// behaviour clear that list after launch, so the start music does not count among their results.
// The application object and the director are shared by the whole process, so launching, the init
// entry and shutdown act on the same two objects. The test of the design factors launches no game;
// it gives the director bare windows and resets it between them.
TEST(Startup, LaunchesWithItsRenderSettingsAndStartMusic) {
    auto d = launchGame();
    ASSERT_TRUE(d->launched());
    EXPECT_EQ(d->surfaceAttributes(), (eng::SurfaceAttributes{8, 8, 8, 8, 24, 8, 0}));
    eng::Director& director = eng::Director::instance();
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_FLOAT_EQ(static_cast<float>(director.getAnimationInterval()), 1.0f / 60);
    // Two sizes are kept apart: the director works in the 768 by 1024 design space, while the
    // globals hold the real size of the window.
    EXPECT_EQ(director.getWinSize(), eng::Size2(768, 1024));
    EXPECT_EQ(ResolutionSize, eng::Size2(1080, 1920));
    EXPECT_EQ(Device_Resosultion_Height, 1920.f);

    int logLines = 0;
    for (const headless::Event& e : d->events()) {
        if (e.type == headless::Event::Type::Log && e.name == "main") ++logLines;
    }
    EXPECT_EQ(logLines, 1);

    // Read before the first frame is run, so a sound from the loading screen cannot slip in; the
    // music must be the one call the launch makes.
    const auto sounds = d->sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].player, eng::SoundCall::Player::Music);
    EXPECT_EQ(sounds[0].file, "mainbg.mp3");
    EXPECT_TRUE(sounds[0].loop);
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.5f);
    // The first scene takes a frame to come up, so its name is asked for after one.
    d->frames(1);
    EXPECT_EQ(d->sceneName(), "Loading_Screen");
}

TEST(Startup, BackgroundAndForegroundPauseAndResumeOnlyTheMusic) {
    auto d = launchGame();
    d->wait(0.8);  // one woosh already playing
    d->clearEvents();
    const double before = d->time();

    d->background();
    // Sixty frames are asked for, and the clock must still read exactly the same, so the doubles
    // can be compared without a tolerance.
    d->frames(60);
    EXPECT_EQ(d->time(), before) << "no frames while in the background";
    d->foreground();
    d->frames(1);

    std::vector<std::string> ops;
    // The loading screen may go on playing effects, so plays are let through; a pause or resume
    // sent to the effect player fails. The music calls are gathered in order, which pins both
    // their number and their sequence.
    for (const eng::SoundCall& c : d->sounds()) {
        if (c.player == eng::SoundCall::Player::Music)
            ops.push_back(c.op);
        else
            EXPECT_EQ(c.op, "play") << "the effect player is left alone";
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"pauseAll", "resumeAll"}));
    EXPECT_GT(d->time(), before);
}

TEST(Startup, FirstSceneIsTheLoadingScreenWithoutAFade) {
    auto d = launchGame();
    d->frames(1);
    const int shown = app_testing::firstEvent(*d, headless::Event::Type::Scene, "Loading_Screen");
    // The index is checked before use, as a negative one means the scene never came.
    ASSERT_GE(shown, 0);
    EXPECT_EQ(d->events()[shown].fade, 0.f);
}

// The init entry run again (the host reloaded the library into the same
// process): one more log line, a new application object, and the old one
// destroyed, which ends the music player.
TEST(Startup, InitEntryReplacesTheApplicationObject) {
    auto d = launchGame();
    // Kept for its address alone. The init call below destroys this object, so the pointer must
    // not be followed afterwards.
    eng::Application* first = eng::Application::getInstance();
    ASSERT_NE(first, nullptr);
    d->clearEvents();

    std::vector<std::pair<eng::LogLevel, std::string>> lines;
    eng::setLogSink([&lines](eng::LogLevel level, const std::string& tag, const std::string&) {
        lines.emplace_back(level, tag);
    });
    velmora_app_init(nullptr);
    // The sink holds a reference to the local list, so it is taken off before the list goes out of
    // scope.
    eng::setLogSink(nullptr);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, eng::LogLevel::Debug);
    EXPECT_EQ(lines[0].second, "main");
    eng::Application* second = eng::Application::getInstance();
    // Addresses can only prove this while both objects exist at once; memory freed first could be
    // handed out again at the same address.
    EXPECT_NE(second, first) << "the new object is built before the old one goes";
    EXPECT_NE(dynamic_cast<AppDelegate*>(second), nullptr);

    const auto sounds = d->sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].player, eng::SoundCall::Player::Music);
    EXPECT_EQ(sounds[0].op, "end");
}

TEST(Startup, EndingTheApplicationEndsTheMusicPlayer) {
    auto d = launchGame();
    d->wait(1);
    d->clearEvents();
    velmora_app_shutdown();
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
    // The driver outlives the application, so its record of the calls can still be read after
    // shutdown.
    const auto sounds = d->sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].player, eng::SoundCall::Player::Music);
    EXPECT_EQ(sounds[0].op, "end");
}

// Without a render view (the glue normally makes one first) the launch
// makes its own, named after the game, and sets the design size on it.
TEST(Startup, LaunchWithoutARenderViewMakesOne) {
    auto d = launchGame();
    eng::Director& director = eng::Director::instance();
    director.setOpenGLView(nullptr);
    // A second launch by hand on the running application, now that its view is gone.
    ASSERT_TRUE(eng::Application::getInstance()->applicationDidFinishLaunching());
    ASSERT_NE(director.getOpenGLView(), nullptr);
    EXPECT_EQ(director.getOpenGLView()->getName(), "Velmora");
    EXPECT_EQ(director.getWinSize(), eng::Size2(768, 1024));
    d->frames(1);
    EXPECT_EQ(d->sceneName(), "Loading_Screen");
}

// The design-space rule: x over 768 on a portrait window, else 1024; y
// over 768 on a landscape window, else 1024; a square divides both by 1024.
TEST(Startup, DesignFactorsFollowTheWindowsOrientation) {
    struct Case {
        eng::Size2 window;
        float fx, fy;
    };
    // Worked for 1080 by 1920, a portrait window: 1080 / 768 = 1.40625 and 1920 / 1024 = 1.875.
    // For 1024 by 768 the divisors swap, so both factors are 1.
    const std::vector<Case> cases = {
        {{768, 1024}, 1, 1},      {{1536, 2048}, 2, 2}, {{1080, 1920}, 1.40625f, 1.875f},
        {{1024, 768}, 1, 1},      {{2048, 1536}, 2, 2}, {{1024, 1024}, 1, 1},
        {{512, 512}, 0.5f, 0.5f},
    };
    eng::Director& director = eng::Director::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        director.reset();
        // No design size: the window is the view's frame.
        director.setOpenGLView(std::make_unique<eng::RenderView>("Velmora", c.window));
        EXPECT_FLOAT_EQ(design::factorX(), c.fx);
        EXPECT_FLOAT_EQ(design::factorY(), c.fy);
        // The uniform factor is the mean of the two, 1.640625 for the 1080 by 1920 window.
        EXPECT_FLOAT_EQ(design::uniform(), (c.fx + c.fy) / 2);
        const eng::Vec2 p = design::point(384, 512);
        EXPECT_FLOAT_EQ(p.x, 384 * c.fx);
        EXPECT_FLOAT_EQ(p.y, 512 * c.fy);
    }
    // Leaves no bare window behind in the shared director for the next test.
    director.reset();
}

TEST(Startup, UnderTheExactFitDesignSizeEveryPointMapsToItself) {
    for (eng::Size2 frame :
         {eng::Size2{1080, 1920}, eng::Size2{720, 1280}, eng::Size2{1920, 1080}}) {
        app_testing::LaunchOptions o;
        o.frame = frame;
        auto d = launchGame(o);
        EXPECT_EQ(ResolutionSize, frame);
        EXPECT_EQ(Device_Resosultion_Height, frame.height);
        EXPECT_FLOAT_EQ(design::uniform(), 1);
        // With the design size set, the factors come from 768 by 1024 whatever the frame, a
        // landscape one included. The last point lies far outside the screen and must not be
        // clamped.
        for (eng::Vec2 p : {eng::Vec2{0, 0}, eng::Vec2{53, 965}, eng::Vec2{768, 1024},
                            eng::Vec2{10000, 100000}}) {
            EXPECT_EQ(design::point(p.x, p.y), p);
        }
    }
}
