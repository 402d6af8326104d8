// Start-up as the host sees it: surface attributes, the render settings,
// the start music, the first scene, and background and foreground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/runtime/director.h"
#include "tests/app/app_support.h"

using app_testing::launchGame;

TEST(Startup, LaunchesWithItsRenderSettingsAndStartMusic) {
    auto d = launchGame();
    ASSERT_TRUE(d->launched());
    EXPECT_EQ(d->surfaceAttributes(), (eng::SurfaceAttributes{8, 8, 8, 8, 24, 8, 0}));
    eng::Director& director = eng::Director::instance();
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_FLOAT_EQ(static_cast<float>(director.getAnimationInterval()), 1.0f / 60);
    EXPECT_EQ(director.getWinSize(), eng::Size2(768, 1024));
    EXPECT_EQ(ResolutionSize, eng::Size2(1080, 1920));
    EXPECT_EQ(Device_Resosultion_Height, 1920.f);

    int logLines = 0;
    for (const headless::Event& e : d->events()) {
        if (e.type == headless::Event::Type::Log && e.name == "main") ++logLines;
    }
    EXPECT_EQ(logLines, 1);

    const auto sounds = d->sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].player, eng::SoundCall::Player::Music);
    EXPECT_EQ(sounds[0].file, "mainbg.mp3");
    EXPECT_TRUE(sounds[0].loop);
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.5f);
    d->frames(1);
    EXPECT_EQ(d->sceneName(), "Loading_Screen");
}

TEST(Startup, BackgroundAndForegroundPauseAndResumeOnlyTheMusic) {
    auto d = launchGame();
    d->wait(0.8);  // one woosh already playing
    d->clearEvents();
    const double before = d->time();

    d->background();
    d->frames(60);
    EXPECT_EQ(d->time(), before) << "no frames while in the background";
    d->foreground();
    d->frames(1);

    std::vector<std::string> ops;
    for (const eng::SoundCall& c : d->sounds()) {
        if (c.player == eng::SoundCall::Player::Music)
            ops.push_back(c.op);
        else
            EXPECT_EQ(c.op, "play") << "the effect player is left alone";
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"pauseAll", "resumeAll"}));
    EXPECT_GT(d->time(), before);
}
