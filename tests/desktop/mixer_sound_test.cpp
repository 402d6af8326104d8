// The SDL2_mixer backend: sounds through the engine's assets, ids the
// players hand out, and silence without a device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/media/assets.h"
#include "host/desktop/mixer_sound.h"

namespace {

// Ten seconds of 8-bit mono silence as a WAV file: long enough to be still
// playing whatever the machine's speed.
eng::Bytes silenceWav() {
    const std::uint32_t rate = 8000, samples = rate * 10;
    eng::Bytes b;
    auto text = [&](const char* s) { b.insert(b.end(), s, s + 4); };
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    u32(36 + samples);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    text("data");
    u32(samples);
    b.insert(b.end(), samples, 128);
    return b;
}

class MixerSound : public ::testing::Test {
  protected:
    void SetUp() override {
        auto src = std::make_unique<eng::MemoryAssetSource>();
        src->addBytes("hum.wav", silenceWav());
        src->addBytes("song.mp3", silenceWav());  // the name does not decide the format
        eng::Assets::instance().setSource(std::move(src));
    }
    void TearDown() override {
        eng::Assets::instance().setSource(nullptr);
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(MixerSound, PlaysPausesAndStopsByTheEnginesIds) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that plays into nothing
    desktop::MixerSoundBackend sound;
    ASSERT_TRUE(sound.audible());
    sound.startEffect(1, "hum.wav", true, 1.f);
    sound.startEffect(2, "hum.wav", false, 0.5f);
    EXPECT_FALSE(sound.effectFinished(1));
    EXPECT_FALSE(sound.effectFinished(2));
    sound.pauseEffect(1);
    EXPECT_FALSE(sound.effectFinished(1)) << "paused is not finished";
    sound.resumeEffect(1);
    sound.stopEffect(1);
    EXPECT_TRUE(sound.effectFinished(1));
    sound.stopEffect(1);  // twice: nothing
    sound.stopEffect(77);

    // A sound that is not there plays as nothing: once it is over at once,
    // looping it never ends.
    sound.startEffect(3, "nothere.wav", false, 1.f);
    sound.startEffect(4, "nothere.wav", true, 1.f);
    EXPECT_TRUE(sound.effectFinished(3));
    EXPECT_FALSE(sound.effectFinished(4));

    EXPECT_EQ(Mix_Playing(-1), 1) << "the second effect still sounds";
    sound.stopEffect(2);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerSound, MusicPlaysPausesAndStops) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    desktop::MixerSoundBackend sound;
    ASSERT_TRUE(sound.audible());
    sound.startMusic("song.mp3", true, 0.5f);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    sound.pauseMusic();
    EXPECT_TRUE(Mix_PausedMusic());
    sound.resumeMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    sound.setMuted(true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0) << "the host in the background is silent";
    EXPECT_EQ(Mix_MasterVolume(-1), 0) << "effects too";
    sound.setMuted(false);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    sound.stopMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
    sound.startMusic("nothere.mp3", true, 0.5f);
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(MixerSound, WithoutADeviceItIsSilentAndKeepsEffectsGoing) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    desktop::MixerSoundBackend sound;
    EXPECT_FALSE(sound.audible());
    sound.startEffect(1, "hum.wav", false, 1.f);
    EXPECT_FALSE(sound.effectFinished(1)) << "as the silent backend: the players decide";
    sound.pauseEffect(1);
    sound.stopEffect(1);
    sound.startMusic("hum.wav", true, 0.5f);
    sound.setMuted(true);
    sound.stopMusic();
}

}  // namespace
